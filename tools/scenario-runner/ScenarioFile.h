#pragma once
// A scenario file read into lines of words: blanks separate words, double quotes hold words
// with blanks (escapes \" \\ \n \r), "#" starts a comment line.

#include "platform/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace scenario {

struct Line {
    int number = 0;
    QStringList words;
    QString command() const { return words.value(0); }
    QString arg(int i) const { return words.value(i + 1); }
    int argCount() const { return int(words.size()) - 1; }
};

// Reads a file into its lines; a syntax error fails with "FILE:LINE: reason".
platform::Fetched<QVector<Line>> readScenario(const QString &path);
// Splits one line into words; false on an unterminated quote.
bool splitWords(const QString &text, QStringList *words);

} // namespace scenario
