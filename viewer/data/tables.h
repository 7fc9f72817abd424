#pragma once
// The viewer's global tables. Every part of the viewer reads and writes its data here, under
// these names; nothing is allocated per plot window. All storage is static and sized for the
// full limits (150 x 150 nodes, 10 vector and 10 scalar slots, 100 windows, 21 file names),
// and every table is addressed from 1 as the rest of the viewer counts: element 0 is unused.
#include <QString>
#include <array>
#include <cstdint>

// ---- Limits ------------------------------------------------------------------------------

constexpr int kMaxNodes = 150;         // nodes per index direction
constexpr int kDataSlotCount = 10;     // vector slots, and as many scalar slots
constexpr int kViewInfoCount = 100;    // plot windows open at once
constexpr int kProjectFileCount = 10;  // vector files, and as many scalar files, per project
// Distinct file names shown in windows per project: every file a project can name, its grid
// and its vector and scalar files, can be shown.
constexpr int kOpenedFileCount = 1 + 2 * kProjectFileCount;
// The largest magnitude a stored real may have; also the start of the extreme-value scans.
constexpr double kRealLimit = 1.7e38;

// ---- Node tables -------------------------------------------------------------------------

// A node table addressed [i][j] by positions 1..150 (file index + 1); row and column 0 unused.
using NodeRow = std::array<double, kMaxNodes + 1>;
using NodeArray = std::array<NodeRow, kMaxNodes + 1>;
using NodeFlags = std::array<bool, kMaxNodes + 1>;

extern NodeArray grid_x;
extern NodeArray grid_y;
// Strips whose nodes coincide with the next line's (closed grids); the grid plot leaves
// them out unless closed_grid_show is set.
extern NodeFlags grid_i_closed;
extern NodeFlags grid_j_closed;
extern bool closed_grid_show;

// ---- Data slots --------------------------------------------------------------------------

struct VectorSlot {
  QString Name;  // file name without folder
  NodeArray Vx;
  NodeArray Vy;
};

struct ScalarSlot {
  QString Name;
  NodeArray S;
};

extern std::array<VectorSlot, kDataSlotCount + 1> VectorData;  // slots 1..10
extern std::array<ScalarSlot, kDataSlotCount + 1> ScalarData;  // slots 1..10
extern std::int32_t vector_slot_count;                         // slots 1..count are in use
extern std::int32_t scalar_slot_count;
extern std::int32_t data_slot;  // slot of the active window's data

// ---- Header of the last file read (file indices, from 0) ----------------------------------

extern std::int32_t file_i_first;
extern std::int32_t file_i_last;
extern std::int32_t file_j_first;
extern std::int32_t file_j_last;

// ---- Working range of the active window (positions) and extents ---------------------------

extern std::int32_t cur_x_start;
extern std::int32_t cur_y_start;
extern std::int32_t cur_x_end;
extern std::int32_t cur_y_end;

extern double x_min;
extern double x_max;
extern double y_min;
extern double y_max;
extern std::int32_t max_i;  // where the last ArrayMax found its maximum
extern std::int32_t max_j;
extern std::int32_t min_i;  // where the last ArrayMin found its minimum
extern std::int32_t min_j;

// ---- Mapping of the active window and the frame's work values ------------------------------

extern double map_scale_x;
extern double map_scale_xy;
extern double map_scale_y;
extern std::int32_t map_offset_x;
extern std::int32_t map_offset_y;

extern double differ_x;    // |x_max - x_min|
extern double differ_y;    // |y_max - y_min|
extern double differ_max;  // the larger of the two; length unit of arrows and profiles
extern double draw_magni;  // magnification in percent used by the drawing code

// ---- Per-window view state -------------------------------------------------------------

enum class FileType : std::uint8_t { Grid = 0, Vector = 1, Scalar = 2, Freed = 3 };

enum class ScalarViewType : std::uint8_t {
  Contour = 0,   // contour lines
  KEpsilon = 1,  // K-e
  Row = 2,       // profile along i lines
  Column = 3,    // profile along j lines
  Detail = 4,    // detail profile
  Fill = 5,      // colour fill
};

struct ViewInfo {
  QString Caption;  // name part of the file shown; empty = entry free
  std::int32_t Same_number = 0;
  ::FileType FileType = ::FileType::Grid;
  ::ScalarViewType ScalarViewType = ::ScalarViewType::Contour;
  bool Color = false;
  bool Broken = false;
  bool Beta_Gray = false;
  bool Cntr_Overlap = false;
  bool Vector_Overlap = false;
  double map_scale_x = 0;
  double map_scale_xy = 0;
  double map_scale_y = 0;
  std::int32_t map_offset_x = 0;
  std::int32_t map_offset_y = 0;
  std::int32_t x_start = 0;
  std::int32_t y_start = 0;
  std::int32_t x_end = 0;
  std::int32_t y_end = 0;
  std::int32_t pre_x_start = 0;
  std::int32_t pre_y_start = 0;
  std::int32_t pre_x_end = 0;
  std::int32_t pre_y_end = 0;
  bool show_grid = false;
  std::int32_t magni = 0;
  bool grid_x_mode = false;
  bool grid_y_mode = false;
  std::int32_t x_grid_step = 0;
  std::int32_t y_grid_step = 0;
  std::int32_t x_dot_step = 0;
  std::int32_t y_dot_step = 0;
  std::int32_t length = 0;
  double arrow_width = 0;
  double arrow_span = 0;
  std::int32_t line_num = 0;
  std::int32_t line_width = 0;
  std::int32_t SB_divided = 0;
  std::int32_t XPos = 0;
  std::int32_t YPos = 0;
  bool Detail_Axis = false;
  double Detail_Axis_Location = 0;
  bool Detail_Point = false;
  bool Auto_Scale = false;
  bool Y_Scale = false;
  bool Y_Axis = false;
  bool ratio_set = false;
  double ratio = 0;
  bool min_changed = false;
  bool max_changed = false;
  double Scalar_max = 0;
  double Scalar_min = 0;
};

// All fields start at zero / empty / False, as every table does at program start.
extern std::array<ViewInfo, kViewInfoCount + 1> ViewInfoTable;  // entries 1..100
extern std::int32_t current_active_window;  // entry of the active plot window; 0 after a reset
extern std::int32_t info_number_max;        // plot windows open

// ---- File names shown in windows ---------------------------------------------------------

struct OpenedFileEntry {
  QString Name;            // name part; empty = free
  std::int32_t Count = 0;  // further windows opened on the name
};

extern std::array<OpenedFileEntry, kOpenedFileCount + 1> OpenedFile;  // entries 1..21
extern bool new_file;  // the last FindViewSlot met a name not yet in OpenedFile

// ---- Project state -----------------------------------------------------------------------

extern QString ProjectFileName;  // "(無題).NMI" for a new project; empty when none is open
extern QString Grid_File_Type;
extern QString Vector_File_Type;
extern QString Scalar_File_Type;
extern std::int32_t grid_count;  // 1 when the project has its grid file
extern QString Grid_File_Name;
extern std::array<QString, kProjectFileCount + 1> Vector_File_Name;  // 1..10
extern std::array<QString, kProjectFileCount + 1> Scalar_File_Name;  // 1..10
extern std::int32_t Vector_File_Number;
extern std::int32_t Scalar_File_Number;
extern bool project_modified;

// The project dialog's copy of the file list, restored when the dialog is cancelled.
extern std::int32_t Copy_grid_count;
extern QString Copy_Grid_File_Name;
extern std::array<QString, kProjectFileCount + 1> Copy_Vector_File_Name;
extern std::array<QString, kProjectFileCount + 1> Copy_Scalar_File_Name;
extern std::int32_t Copy_Vector_File_Number;
extern std::int32_t Copy_Scalar_File_Number;

// ---- Remembered folders -----------------------------------------------------------------

extern QString Path_Project_Load;
extern QString Path_Project_Save;
extern QString Path_Images;
extern QString Path_Sequential_Load;
extern QString Path_Sequential_Save;

// ---- Batch modes ------------------------------------------------------------------------

extern bool sequential_mode;
extern bool video_mode;  // fixed 640 x 480 pictures

// Follow-mode counters.
extern std::int32_t follow_ticks;
extern std::int32_t follow_countdown;
extern std::int32_t follow_round;
// Last-write stamp of each project vector / scalar file at the last check (-1: not found).
extern std::array<std::int32_t, kProjectFileCount + 1> Vector_File_Age;
extern std::array<std::int32_t, kProjectFileCount + 1> Scalar_File_Age;

// ---- Routines on the tables ------------------------------------------------------------

// Largest / smallest value of a node table over cur_x_start..cur_x_end x cur_y_start..
// cur_y_end, the first node in the order j outer, i inner winning ties; NaN never wins. The
// position found goes to max_i, max_j / min_i, min_j; an empty range returns -kRealLimit /
// kRealLimit and leaves the position as it was.
double ArrayMax(const NodeArray &array);
double ArrayMin(const NodeArray &array);

// Every node table to 0 and every closed-strip flag to False; slot names stay.
void ClearData();

// Forgets the project: opened names, slot counts, file lists and their copies, batch flags
// and follow-mode counters; resets the main window's caption.
void ResetProject();
