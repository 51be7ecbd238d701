#pragma once
// Code128: the bars of a Code 128 symbol, made by zint, measured in modules (the narrowest bar's
// width) from the symbol's left edge, so that a printer can draw each bar as a rectangle at any
// module width without scaling a picture. Quiet zones are the printer's to add.

#include <QString>
#include <QVector>

namespace components {

class Code128 final {
public:
    struct Bar {
        qreal start = 0; // in modules
        qreal width = 0;
    };

    // The symbol of TEXT; not valid() when Code 128 cannot carry it (empty, too long, or
    // characters outside Latin-1 such as Chinese).
    explicit Code128(const QString &text);

    bool valid() const { return m_modules > 0; }
    int modules() const { return m_modules; } // the symbol's width
    const QVector<Bar> &bars() const { return m_bars; }

    // Quiet zone on either side, in modules (Code 128 asks for ten).
    static constexpr int kQuietModules = 10;

private:
    int m_modules = 0;
    QVector<Bar> m_bars;
};

} // namespace components
