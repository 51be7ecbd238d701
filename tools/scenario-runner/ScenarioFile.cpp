/*
 * Reads a scenario file into numbered lines of words. `readScenario` drops blank and "#" lines,
 * keeps each line's number in the file, and hands the rest to `splitWords`, which splits on blanks
 * and joins quoted text into one word.
 */
#include "ScenarioFile.h"

#include <QFile>

namespace scenario {

bool splitWords(const QString &text, QStringList *words)
{
    words->clear();
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        // Only a word that begins with a quote is quoted: `a"b` stays one plain word with its
        // quote, and `""` gives an empty word.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // Any escaped character other than n and r stands for itself, so `\"` gives a
                // quote and `\\` a backslash. A backslash as the last character is kept as it is,
                // and then the quote is left unclosed.
                if (c == QLatin1Char('\\') && i < n) {
                    const QChar e = text[i++];
                    word += e == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                          : e == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                                  : e;
                } else {
                    word += c;
                }
            }
            if (!closed)
                return false;
        } else {
            while (i < n && !text[i].isSpace())
                word += text[i++];
        }
        *words << word;
    }
    return true;
}

platform::Fetched<QVector<Line>> readScenario(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return platform::Outcome::failure(QStringLiteral("%1:0: cannot read the file").arg(path));
    QVector<Line> lines;
    const QStringList texts = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < texts.size(); ++i) {
        const QString text = texts[i].trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        Line line;
        // The number counts every line of the file, skipped ones too, so messages point at the
        // real line; `trimmed` also drops the "\r" of CRLF files.
        line.number = i + 1;
        if (!splitWords(text, &line.words))
            return platform::Outcome::failure(QStringLiteral("%1:%2: unterminated quote").arg(path).arg(i + 1));
        lines.push_back(line);
    }
    return lines;
}

} // namespace scenario
