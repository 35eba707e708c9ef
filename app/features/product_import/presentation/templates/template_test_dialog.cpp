/*
 * Runs a template over one sample entry and shows how it went. What the dialog shows follows from
 * three fields, m_testing, m_results and m_error: view() turns them into a state, and showState()
 * throws away the old state widget and builds the one for that state. executeTest() and retest()
 * change the fields first and call showState() afterwards, so a new step has to keep that order.
 * The scrolled column is sized by hand, through an event filter that calls fitContent() when its
 * layout changes.
 */
#include "features/product_import/presentation/templates/template_test_dialog.h"

#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/template_executor.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace porlu::features::product_import {

namespace {

// The content's fixed width in pixels. The heights of wrapped text are computed from the same
// number, so the layout and the measuring have to keep sharing it.
constexpr int kTestDialogWidth = 600;

QFont testMonospace()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

QLabel *testPlainLabel(const QString &text, const core::TextStyleSpec &style, QWidget *parent)
{
    // Plain text throughout: names, codes and records are the seller's own input.
    QLabel *label = core::makePlainLabel(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A number as the text field holds it, or the fallback when it is not one.
double readTestNumber(const QString &text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace

// The sample is kept only as its dump, indented by two spaces. That text is what the dialog shows
// and what executeTest() parses again, so the run uses the very entry on the screen. From here on
// the template is read through m_template, because `value` has been moved from.
TemplateTestDialog::TemplateTestDialog(Template value, api::Json testData, QString exchangeRate, QString profitMargin,
                                       QWidget *parent)
    : QDialog(parent)
    , m_template(std::move(value))
    , m_testDataText(QString::fromStdString(testData.dump(2)))
    , m_exchangeRate(std::move(exchangeRate))
    , m_profitMargin(std::move(profitMargin))
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(parent ? parent : this);
    setObjectName(u"templateTestDialog"_qs);
    setWindowTitle(l.productImportTestTemplateTitle(m_template.name));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);
    QLabel *title =
        testPlainLabel(l.productImportTestTemplateTitle(m_template.name), core::UIText::headingSmall(this), this);
    title->setObjectName(u"templateTestTitle"_qs);
    outer->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"templateTestScroll"_qs);
    // Sized here, not by the scroll area, which squeezes a column of wrapped labels below its minimum.
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    m_content = content;
    content->setFixedWidth(kTestDialogWidth);
    // With widgetResizable off, the scroll area doesn't adapt the content's size. The filter
    // catches the LayoutRequest that follows a change inside the content, such as a new state
    // widget, and the height is fitted again.
    content->installEventFilter(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(testPlainLabel(l.productImportTestDataTitle(),
                                     core::themeTextStyle(this, core::TextStyle::bodyMedium, 700), content));
    auto *dataBox = new core::RoundedPanel(scheme.surfaceContainerHighest, QColor(), 8, content);
    auto *dataLayout = new QVBoxLayout(dataBox);
    dataLayout->setContentsMargins(12, 12, 12, 12);
    QLabel *dataText = testPlainLabel(m_testDataText, core::UIText::bodySmall(this), dataBox);
    dataText->setObjectName(u"templateTestData"_qs);
    dataText->setFont(testMonospace());
    dataText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Laid out as it is indented: a wrapped label would be cut to the height of its unwrapped lines.
    dataText->setWordWrap(false);
    dataLayout->addWidget(dataText);
    column->addWidget(dataBox);
    // An empty slot between the sample and the stretch; showState() puts the current state's
    // widget here and takes it out again.
    m_stateArea = new QVBoxLayout;
    m_stateArea->setSpacing(8);
    column->addLayout(m_stateArea);
    column->addStretch(1);
    scroll->setWidget(content);
    fitContent();
    // Leaves room for the vertical scroll bar beside the content. The horizontal bar is off, so a
    // narrower viewport would cut the right edge with no bar to reach it.
    scroll->setMinimumWidth(kTestDialogWidth + scroll->verticalScrollBar()->sizeHint().width() + 4);
    scroll->setMinimumHeight(420);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_retest = core::makeTextButton(l.productImportRetest(), this);
    m_retest->setObjectName(u"templateTestRetestButton"_qs);
    connect(m_retest, &QPushButton::clicked, this, &TemplateTestDialog::retest);
    buttons->addWidget(m_retest);
    QPushButton *close = core::makeTextButton(l.adminClose(), this);
    close->setObjectName(u"templateTestCloseButton"_qs);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    // Comes last because showState() needs both m_stateArea and m_retest to exist.
    showState();
}

TemplateTestDialog::~TemplateTestDialog() = default;

// Only watches: the event still goes on to the base class and to the content, whose own layout
// needs it.
bool TemplateTestDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        fitContent();
    return QDialog::eventFilter(watched, event);
}

// The layout's minimum height doesn't cover what wrapped labels need at a given width, so the
// height for 600 pixels is asked for too and the larger one wins: a minimum of 300 and a height
// for width of 420 give 420.
void TemplateTestDialog::fitContent()
{
    QLayout *layout = m_content->layout();
    int height = layout->minimumSize().height();
    if (layout->hasHeightForWidth())
        height = std::max(height, layout->heightForWidth(kTestDialogWidth));
    m_content->setFixedHeight(height);
}

TemplateTestDialog *TemplateTestDialog::open(QWidget *context, Template value, api::Json testData, QString exchangeRate,
                                             QString profitMargin)
{
    // The new dialog is a child of `context`, if there is one, and goes with it should that end
    // first.
    auto *dialog = new TemplateTestDialog(std::move(value), std::move(testData), std::move(exchangeRate),
                                          std::move(profitMargin), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // As tall as the results may need, within the window.
    const int room = context ? context->window()->height() - 40 : 760;
    // A window 700 high leaves room for 660, and one 1000 high is capped at 760. std::clamp needs
    // its lower bound to be no greater than its upper one, so the dialog's minimum height, to
    // which the scroll area adds at least 420, has to stay within 760.
    dialog->resize(dialog->sizeHint().width(), std::clamp(room, dialog->minimumSizeHint().height(), 760));
    // Qualified because the static open() of this class hides the one of QDialog.
    dialog->QDialog::open();
    return dialog;
}

api::Json TemplateTestDialog::testParameters(const QString &exchangeRate, const QString &profitMargin)
{
    // " 30.5 " and "abc" become a rate of 30.5 and a margin of 0.
    return api::Json{{"exchangeRate", readTestNumber(exchangeRate, 31)},
                     {"profitMargin", readTestNumber(profitMargin, 0)}};
}

QString TemplateTestDialog::categoryText(const QString &value)
{
    // Without a dot lastIndexOf() gives -1, so mid(0) returns the whole value. "a.b.c" gives "c",
    // and a value that ends in a dot gives an empty text.
    return value.mid(value.lastIndexOf(u'.') + 1);
}

// The order decides: a running test comes before any outcome, and results come before an error. An
// empty result list is still a result, because the test is whether the optional is set and not
// whether the list holds anything.
TemplateTestDialog::View TemplateTestDialog::view() const
{
    if (m_testing)
        return View::testing;
    if (m_results)
        return View::results;
    if (m_error)
        return View::error;
    return View::idle;
}

// Clears the previous outcome before waiting, so that afterwards exactly one of m_results and
// m_error is set.
QCoro::Task<> TemplateTestDialog::executeTest()
{
    m_testing = true;
    m_results.reset();
    m_error.reset();
    showState();
    api::Json file = api::Json::object();
    // The executor takes a whole product file, so an entry {"a": 1} is wrapped as {"products":
    // [{"a": 1}]}.
    file["products"] = api::Json::array({api::parseJson(m_testDataText)});
    // Guarded: once the dialog is closed, the run's outcome never reaches it.
    auto ran = co_await m_actions.guard(
        core::attempt(TemplateExecutor::execute(m_template, QString::fromStdString(file.dump()),
                                                testParameters(m_exchangeRate, m_profitMargin), l10n::catalogue())));
    // Has to be cleared before showState(), or view() would go on reporting a running test.
    m_testing = false;
    if (ran) {
        m_results = std::move(*ran);
    } else {
        // The log gets the failure's own description, while the dialog shows the wording made for
        // the user.
        core::LoggerConfig::getLogger(u"ProductImportPC"_qs).severe(u"模板測試失敗: "_qs + ran.describeForLog());
        m_error = importFailureWords(ran.failure(), l10n::catalogue().templateExecutorEntryFailed());
    }
    showState();
}

// Only returns to the idle state; the test runs again once the execute button is pressed.
// m_testing needs no reset, since the button that leads here is hidden during a run.
void TemplateTestDialog::retest()
{
    m_results.reset();
    m_error.reset();
    showState();
}

void TemplateTestDialog::showState()
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);
    if (m_stateView) {
        m_stateArea->removeWidget(m_stateView);
        delete m_stateView;
    }
    // Created without a parent; adding it to m_stateArea at the end makes it a child of the
    // content.
    m_stateView = new QWidget;
    auto *column = new QVBoxLayout(m_stateView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    switch (view()) {
    case View::idle: {
        QPushButton *execute = core::makeFilledButton(l.productImportExecuteTest(), m_stateView, u"play_arrow"_qs);
        execute->setObjectName(u"templateTestExecuteButton"_qs);
        execute->setMinimumHeight(40);
        connect(execute, &QPushButton::clicked, this,
                [this] { m_actions.launch(executeTest(), u"TemplateTestDialog.executeTest"_qs); });
        column->addWidget(execute);
        break;
    }
    case View::testing: {
        auto *card = new core::RoundedPanel(scheme.surfaceContainerLow, scheme.outlineVariant, 8, m_stateView);
        card->setObjectName(u"templateTestTesting"_qs);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->addStretch(1);
        auto *spinner = new core::ProgressSpinner(22, 2, card);
        spinner->setColor(scheme.primary);
        row->addWidget(spinner);
        row->addWidget(testPlainLabel(l.productImportTestingTemplate(), core::UIText::bodyMedium(this), card));
        row->addStretch(1);
        column->addWidget(card);
        break;
    }
    case View::error: {
        auto *box = new core::RoundedPanel(scheme.errorContainer, QColor(), 8, m_stateView);
        box->setObjectName(u"templateTestError"_qs);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 12, 12, 12);
        auto *heading = new QHBoxLayout;
        heading->addWidget(new core::IconLabel(u"error"_qs, 18, scheme.error, box));
        heading->addWidget(
            testPlainLabel(l.productImportTestFailed(),
                           core::themeTextStyle(this, core::TextStyle::bodyMedium, 700, scheme.onErrorContainer), box),
            1);
        boxColumn->addLayout(heading);
        // m_error can be dereferenced here because view() gives View::error only when it is set.
        QLabel *text = testPlainLabel(
            *m_error, core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onErrorContainer),
            box);
        text->setObjectName(u"templateTestErrorText"_qs);
        // The font comes before the measuring below, since the wrapped height depends on it. The
        // 24 taken off there is the box's left and right margin of 12 each, which leaves 576
        // pixels for the text.
        text->setFont(testMonospace());
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The scrolling column does not ask a wrapped label for its height, so the label says it itself.
        text->setMinimumHeight(text->heightForWidth(kTestDialogWidth - 24));
        boxColumn->addWidget(text);
        column->addWidget(box);
        break;
    }
    case View::results: {
        QLabel *count = testPlainLabel(l.productImportTestResultCount(m_results->size()),
                                       core::themeTextStyle(this, core::TextStyle::bodyMedium, 700), m_stateView);
        count->setObjectName(u"templateTestResultCount"_qs);
        column->addWidget(count);
        // Positions shown to the user count from 1, so the record at index 0 becomes number 1.
        for (int i = 0; i < m_results->size(); ++i)
            column->addWidget(buildResult(i + 1, m_results->at(i)));
        break;
    }
    }
    m_stateArea->addWidget(m_stateView);
    // Offered only when there is an outcome to clear, so it is hidden while idle and during a run.
    m_retest->setVisible(m_results || m_error);
}

// Makes one expandable entry: the heading carries title and price, and the details list the fields
// in a grid. `position` counts from 1 and also ends the object names, as in templateTestRows_1 for
// the first record.
QWidget *TemplateTestDialog::buildResult(int position, const api::ProductCreateParam &record)
{
    const auto &l = l10n::catalogue();
    const QString currency = record.currency.wireText();
    auto *heading = new QWidget;
    auto *headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(2);
    headingColumn->addWidget(testPlainLabel(l.productImportTestProductTitle(position, record.title),
                                            core::themeTextStyle(this, core::TextStyle::bodyMedium, 600), heading));
    // The amount as amounts are written (two decimals), not the converted number's every digit.
    const QString price = core::PurchaseMoneyFormatter::value(record.price);
    headingColumn->addWidget(
        testPlainLabel(l.productImportTestProductPrice(price, currency), core::UIText::bodySmall(this), heading));

    // The grid follows this list's order. These five rows appear for every record, even with an
    // empty value; the ones appended below depend on the record having something to show.
    QList<std::pair<QString, QString>> rows{
        {l.title(), record.title},
        {l.transactionDescription(), record.description},
        {l.price(), price + u' ' + currency},
        {l.stock(), QString::number(record.stock)},
        {l.category(), categoryText(record.category.wireText())},
    };
    if (!record.imageUrls.isEmpty())
        rows.append({l.image(), l.productImportImageCount(record.imageUrls.size())});
    if (!record.skus.isEmpty())
        rows.append({u"SKU"_qs, record.skus.items().join(u", "_qs)});
    // Tests whether a brand is set, not whether it has text, so an empty brand still gets its row.
    if (record.brand)
        rows.append({l.brand(), *record.brand});

    auto *details = new QWidget;
    details->setObjectName(u"templateTestRows_"_qs + QString::number(position));
    auto *grid = new QGridLayout(details);
    grid->setContentsMargins(16, 4, 16, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // The labels have a fixed width, so the spare width goes to the values.
    grid->setColumnStretch(1, 1);
    core::TextStyleSpec labelStyle = core::themeTextStyle(this, core::TextStyle::bodySmall, 700);
    labelStyle.size = 12;
    core::TextStyleSpec valueStyle = core::themeTextStyle(this, core::TextStyle::bodySmall);
    valueStyle.size = 12;
    for (int i = 0; i < rows.size(); ++i) {
        QLabel *label = testPlainLabel(rows[i].first + u':', labelStyle, details);
        label->setFixedWidth(80);
        label->setObjectName(u"templateTestRowLabel"_qs);
        grid->addWidget(label, i, 0, Qt::AlignTop);
        QLabel *value = testPlainLabel(rows[i].second, valueStyle, details);
        value->setObjectName(u"templateTestRowValue"_qs);
        grid->addWidget(value, i, 1);
    }
    // Heading and details were built without a parent and are handed to the tile here.
    auto *tile = new core::SemanticExpansionTile(l.templateExecutorDefaultProductName(position), heading, {details});
    tile->setObjectName(u"templateTestResult_"_qs + QString::number(position));
    return tile;
}

} // namespace porlu::features::product_import

#include "moc_template_test_dialog.cpp"
