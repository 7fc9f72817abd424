#pragma once
// Text files written on Windows arrive in Shift-JIS; ours are UTF-8.
#include <QByteArray>
#include <QString>

// UTF-8 when the bytes are valid UTF-8, else Shift-JIS (CP932).
QString DecodeUtf8OrShiftJis(const QByteArray &bytes);
bool IsValidUtf8(const QByteArray &bytes);
