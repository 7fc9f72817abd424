#pragma once
// Globals of the two batch modes: the sequential conversion's chosen grid and series, its run
// flags, and the follow mode's settings. They live for the whole run of the program, so that
// a choice made in a dialog is still there when the dialog is opened again.
#include <QString>
#include <array>
#include <cstdint>

// ---- Sequential conversion --------------------------------------------------------------

constexpr int kSequenceFileLimit = 2000;

extern QString Sequence_Kind;              // "Vector", "Scalar" or "Nothing"
extern std::int32_t Sequence_Grid_Number;  // 1 when a grid file is chosen
extern std::int32_t Sequence_File_Number;  // series files chosen, 0..2000
// [0] the grid file (full path); [1..Sequence_File_Number] the series in conversion order.
extern std::array<QString, kSequenceFileLimit + 1> Sequence_File_Name;

extern bool sq_running;              // a conversion run is in progress
extern bool sq_abort;                // the user asked to stop after the current file
extern std::uint32_t sq_start_tick;  // milliseconds at the start of the run

// ---- Follow mode --------------------------------------------------------------------------

extern bool follow_mode;
extern double Time_Limit;           // hours, 0 < value <= 720
extern std::int32_t Repeat_Number;  // 1..1000
extern double Repeat_Time;          // minutes between two checks
extern bool Auto_RTime;             // interval computed from the time limit and repetitions
extern bool Read_Forced;            // re-read at every check
extern bool Auto_Bitmap;            // save a numbered bitmap of every refreshed window
extern bool Follow_Watch;           // also check as soon as a rewritten file has settled
extern double Settle_Time;          // seconds a rewritten file stays quiet before that check
