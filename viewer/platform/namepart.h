#pragma once
// How a file is identified across the viewer: by its name part, the text after the last
// separator. Both "/" and "\" count, so that project files written on Windows still read.
#include <QString>

QString NamePart(const QString &path);
// Everything up to and including the last separator ("" when there is none).
QString FolderPart(const QString &path);
