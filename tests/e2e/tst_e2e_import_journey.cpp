// The seller's import on a narrow window through the real program against the sandbox marketplace running as
// its own process: a file of three products whose pictures are named by absolute address on the sandbox
// (standing in for another host) is picked, its pictures are fetched, uploaded to the sandbox's file storage
// and the products created with the uploaded addresses; the AI-assistant setup page copies instructions that
// hold the sandbox's connector address.
#include "journey_fixture.h"

#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "features/help/presentation/chatgpt_mcp_guide_page.h"
#include "features/help/presentation/mcp_tools_catalog_page.h"
#include "features/product_import/presentation/ai_product_import_setup_page.h"
#include "features/product_import/presentation/narrow/mobile_import_panels.h"
#include "features/product_import/presentation/narrow/product_import_page.h"

#include "porlu/api/json.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::product_import;
using porlu::api::Json;

// Drives one long import through the running program and checks each stage from two sides: what
// the open page holds and what the sandbox's log counts. A product file written to a temporary
// folder goes in through the file picker, and the page's products, picture memory and result are
// then read in turn. The second half walks from the import page to the setup page, the tool
// catalogue and the guide, with the clipboard as the evidence. The stages share the window, the
// router and the clipboard, so their order matters.
class EndToEndImportJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { beginStep(); }
    void cleanup() { endStep(); }
    void initTestCase() { startJourney(); }
    void cleanupTestCase() { stopJourney(); }

    void sellerImportsOnANarrowWindowAndCopiesTheAssistantSetup()
    {
        auto &router = ServiceLocator::instance().get<AppRouter>();
        signInOnThePage(u"seller"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(porlu::test::currentPath(), u"/seller"_qs, 10000);
        // Resized before the import route is pushed, so the page is already created at this width.
        m_program.window->resize(900, 900);

        const QString origin = sandboxOrigin();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A number from 0 to 99999 goes into the product names, so that separate runs seldom use
        // the same ones.
        const QString run = QString::number(QRandomGenerator::global()->bounded(100000));
        Json entries = Json::array();
        for (int i = 1; i <= 3; ++i) {
            // For i = 2 this gives a price of 452 and the picture address ending in 5002-1.png.
            entries.push_back(Json{
                {"name", (u"Narrow import %1 item %2"_qs.arg(run).arg(i)).toStdString()},
                {"basePrice", Json{{"value", 450 + i}, {"currencyIso", "TWD"}}},
                {"images",
                 Json::array({Json{{"format", "product"},
                                   {"url", (origin + u"/images/products/500%1-1.png"_qs.arg(i)).toStdString()}}})},
                {"stock", 4},
            });
        }
        const QString file = dir.filePath(u"narrow_import.json"_qs);
        {
            // The inner scope closes the file, which flushes it to disk before the page reads it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(Json{{"products", entries}}.dump()));
        }

        QVERIFY(m_program.guardClock.passTheLoopWindow());
        // The push runs detached, so the page may not exist yet when this line returns; the wait
        // below looks it up afresh on each try.
        startDetached(pushRoute(&router, ProductImportRoute()), u"journey narrow import"_qs);
        ProductImportPage *import = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((import = shown<ProductImportPage>()) && import->isVisible(), 10000);
        QCOMPARE(porlu::test::currentPath(), u"/seller/product/import"_qs);

        // The answer has to be in place before the click, which is what asks the picker for a
        // file.
        m_program.productFilePicker.answerPath(file);
        click(import->fileSelector()->selectButton());
        QTRY_VERIFY_WITH_TIMEOUT(import->products() && import->products()->size() == 3, 20000);
        // The pictures come into memory in the background.
        QTRY_VERIFY_WITH_TIMEOUT(!import->isDownloading() && import->images().imageMemory().size() == 3, 20000);

        // The log keeps growing through the journey, so only the difference counts: 2 lines before
        // and 5 after would mean 3 uploads.
        const auto uploadsBefore = m_sandbox.output().count(u"POST /api/files/upload -> 200"_qs);
        click(import->importButton()->button());
        QTRY_VERIFY_WITH_TIMEOUT(import->importResult().has_value(), 30000);
        QCOMPARE(import->importResult()->successCount, 3);
        QCOMPARE(import->importResult()->failedCount, 0);
        QCOMPARE(m_sandbox.output().count(u"POST /api/files/upload -> 200"_qs) - uploadsBefore, 3);
        QVERIFY2(m_sandbox.printed(u"POST /api/products/batch-create -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The products went out with the uploaded copies, each once.
        for (const auto &product : *import->products()) {
            // A size of one guards the first() below. The source pictures share the sandbox's
            // origin, so it is the /images/uploads/ part that tells an uploaded copy from its
            // source.
            QCOMPARE(product.imageUrls.size(), 1);
            QVERIFY2(product.imageUrls.items().first().startsWith(origin + u"/images/uploads/"_qs),
                     qPrintable(product.imageUrls.items().first()));
        }
        // Once the import is done, the page no longer holds the picture bytes.
        QCOMPARE(import->images().imageMemorySize(), qint64(0));

        // The assistant's setup page from the app bar's button.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(import->findChild<QToolButton *>(u"mobileImportAiButton"_qs));
        AiProductImportSetupPage *setup = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((setup = shown<AiProductImportSetupPage>()) && setup->isVisible(), 10000);
        QCOMPARE(porlu::test::currentPath(), u"/seller/product/ai-import-setup"_qs);
        // Emptied first, so that the text found below can only come from this click.
        QGuiApplication::clipboard()->clear();
        click(setup->findChild<QPushButton *>(u"aiSetupCopyForAiButton"_qs));
        const QString connector = origin + u"/api/mcp/user/v2"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().contains(connector), 10000);
        // The address is the second line of the copied text; value(1) yields an empty string when
        // there is no such line, which fails the comparison instead of reading out of range.
        QCOMPARE(QGuiApplication::clipboard()->text().split(u'\n').value(1), connector);

        // Every connector tool from the setup page: the catalogue copies them all and leads on to the guide.
        QVERIFY(m_program.guardClock.letTheGuardRest());
        click(setup->findChild<QPushButton *>(u"aiSetupAllToolsButton"_qs));
        porlu::features::help::McpToolsCatalogPage *catalogue = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (catalogue = shown<porlu::features::help::McpToolsCatalogPage>()) && catalogue->isVisible(), 10000);
        QCOMPARE(porlu::test::currentPath(), u"/help/mcp-tools"_qs);
        const QList<QLabel *> tools = catalogue->findChildren<QLabel *>(QRegularExpression(u"^mcpToolName_"_qs));
        // Also guarantees that first() below has an element.
        QVERIFY(tools.size() > 10);
        // The tool's name is what follows the 12-character prefix in the label's object name.
        const QString firstTool = tools.first()->objectName().mid(int(qstrlen("mcpToolName_")));
        // The setup text is still on the clipboard and could satisfy the check by itself.
        QGuiApplication::clipboard()->clear();
        click(catalogue->findChild<QPushButton *>(u"mcpToolsCopyAllButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().contains(firstTool), 10000);
        QVERIFY(m_program.guardClock.letTheGuardRest());
        click(catalogue->findChild<QPushButton *>(u"mcpToolsConnectorGuideButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(shown<porlu::features::help::ChatGptMcpGuidePage>(), 10000);
        QCOMPARE(porlu::test::currentPath(), u"/help/chatgpt-mcp"_qs);
    }
};

QTEST_MAIN(EndToEndImportJourneyTest)
#include "tst_e2e_import_journey.moc"
