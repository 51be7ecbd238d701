#pragma once
// The goods item, colour and size a scanned barcode names. No widgets.

#include "store/Outcome.h"

#include <QString>

#include <optional>

namespace store {
class AccountSetData;
}

namespace documents {

struct BarcodeItem {
    QString goodsid;
    QString colorno;
    int sizeIndex = 0; // the size's position in the goods type, 1 to 8
};

// What CODE names, compared letter for letter; none when no barcode is CODE.
store::Fetched<std::optional<BarcodeItem>> findBarcode(store::AccountSetData &data, const QString &code);

} // namespace documents
