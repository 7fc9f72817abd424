/*
 * Storage for the settings and run flags both batch modes share; the start values mean no grid, no
 * series and no run in progress.
 */
#include "data/batch_tables.h"

QString Sequence_Kind = QStringLiteral("Nothing");
std::int32_t Sequence_Grid_Number = 0;
std::int32_t Sequence_File_Number = 0;
std::array<QString, kSequenceFileLimit + 1> Sequence_File_Name;

bool sq_running = false;
bool sq_abort = false;
std::uint32_t sq_start_tick = 0;

bool follow_mode = false;
double Time_Limit = 0;
std::int32_t Repeat_Number = 0;
double Repeat_Time = 0;
bool Auto_RTime = true;
bool Read_Forced = false;
bool Auto_Bitmap = false;
bool Follow_Watch = false;
double Settle_Time = 1.0;
