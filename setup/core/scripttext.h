#pragma once
// The installation script is a text file written on whatever system made the distribution:
// UTF-8 here, Shift-JIS (CP932) when it comes from a Japanese Windows machine. Its limits
// (line and field lengths) are counted in bytes of the file's own encoding, so that a script
// that fits on one system fits on the other.
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class ScriptEncoding { Utf8, ShiftJis };

// UTF-8 when the bytes are valid UTF-8, else Shift-JIS.
ScriptEncoding DetectScriptEncoding(const QByteArray &bytes);

// Decodes through iconv for Shift-JIS; a byte that is not valid CP932 becomes U+FFFD.
QString DecodeScriptText(const QByteArray &bytes, ScriptEncoding encoding);

// Number of bytes the text takes in the given encoding.
int EncodedByteLength(const QString &text, ScriptEncoding encoding);

// The longest leading part of the text that takes at most maxBytes bytes in the encoding;
// a character is never cut in half.
QString TruncateToBytes(const QString &text, int maxBytes, ScriptEncoding encoding);

// The lines of the file (without their line feeds), each cut to at most maxLineBytes bytes.
QStringList SplitScriptLines(const QString &text, int maxLineBytes, ScriptEncoding encoding);
