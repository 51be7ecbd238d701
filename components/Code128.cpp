#include "Code128.h"

#include <zint.h>

#include <memory>

namespace components {

Code128::Code128(const QString &text)
{
    if (text.isEmpty())
        return;
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE; // UTF-8 in; zint refuses what Latin-1 cannot hold
    symbol->show_hrt = 0;              // the label prints the code in its own font
    const QByteArray utf8 = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size())) >= ZINT_ERROR)
        return;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return;
    // Without text, border or whitespace the vector is exactly the symbol's modules wide.
    const qreal unit = symbol->vector->width / symbol->width;
    if (unit <= 0)
        return;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        m_bars.push_back({rect->x / unit, rect->width / unit});
    m_modules = symbol->width;
}

} // namespace components
