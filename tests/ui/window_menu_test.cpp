/*
 * Checks that web menu entries open their addresses through the fixture's opened_ record. It also
 * checks that product pages move under big5/ once that language is chosen, and that
 * ProcessPendingEvents runs queued Qt work.
 */
#include <QAction>
#include <QTimer>

#include "lang/maker_addresses.h"
#include "platform/event_pump.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Builds the string from the view's explicit size, so the bytes need no terminating null; they are
// read as Latin-1.
QString Text(std::string_view address) {
    return QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()));
}

TEST_F(WindowFixture, WebEntriesOpenTheirAddresses) {
    Form();
    struct Row {
        QAction* entry;
        QString address;
    };
    const Row rows[] = {
        {Ui().mnuQinghe, Text(kHomePageAddress)},
        {Ui().mnuOrvalis, Text(kHomePageAddressBare)},
        {Ui().mnuLantai, Text(kEbookSiteAddress)},
        {Ui().mnuProduct[0], Text(kHomePageAddress) + QStringLiteral("orvalis.html")},
        {Ui().mnuProduct[6], Text(kHomePageAddress) + QStringLiteral("quillon.html")},
        {Ui().mnuProduct[8], Text(kHomePageAddress) + QStringLiteral("products.html")},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so every trigger must open exactly one address and nothing else.
        opened_.clear();
        row.entry->trigger();
        EXPECT_EQ(opened_, QStringList({row.address})) << row.entry->objectName().toStdString();
    }
    EXPECT_TRUE(Boxes().ShownBoxes().empty());
}

TEST_F(WindowFixture, ProductPagesFollowTheBig5Edition) {
    Form();
    for (QAction* entry : Ui().mnuLangs) {
        if (entry->text() == QLatin1String("chinesebig5")) entry->trigger();
    }
    Ui().mnuProduct[8]->trigger();
    EXPECT_EQ(opened_,
              QStringList({Text(kHomePageAddress) + QStringLiteral("big5/products.html")}));
}

TEST_F(WindowFixture, TheWindowPumpsEventsForTheCore) {
    Form();
    bool ran = false;
    // A zero-delay timer fires only from the event loop, so ran becomes true only if
    // ProcessPendingEvents pumps Qt events.
    QTimer::singleShot(0, [&] { ran = true; });
    ProcessPendingEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace quillon::testing
