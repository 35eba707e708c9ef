/*
 * Builds the stacked parts of the narrow import page: introduction, template choice, price
 * settings, file choice, import button, error message and the two progress cards. Widgets are
 * created once in the constructors; later state arrives through setters that change texts, values
 * and visibility instead of rebuilding. What the user does goes out through callbacks, which are
 * tested for being empty before they are called. The helpers in the anonymous namespace give the
 * parts their common labels, boxes and progress bars.
 */
#include "features/product_import/presentation/narrow/mobile_import_panels.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product_import {

namespace {

// One line of outside text (an address), cut with an ellipsis at the label's width.
class NarrowElidedLine : public core::PlainLabel
{
public:
    // The label shows a cut copy, while `m_full` keeps the whole text. Change the text through
    // `setFullText`; a plain `setText` would be overwritten at the next resize.
    explicit NarrowElidedLine(QWidget *parent)
        : core::PlainLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        // With an ignored width hint, a long address cannot widen the card. The layout decides the
        // width and the text is cut to fit it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void setFullText(const QString &text)
    {
        m_full = text;
        // The tooltip carries the whole text, so a cut address can still be read.
        setToolTip(core::plainToolTip(text));
        updateShown();
    }
    const QString &fullText() const { return m_full; }

protected:
    // The cut depends on the width, so it is made again after each resize.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        updateShown();
    }

private:
    // Cuts from `m_full` and not from the text on show, so that a label that grows wider gets its
    // hidden characters back.
    void updateShown() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }
    QString m_full;
};

// The last layout step of a card: it leaves 8 pixels below the card as the gap to the next one and
// hands over the finished content.
void narrowCardFrame(core::FrontstageCard *card, QWidget *content, int padding = 16)
{
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(padding, padding, padding, padding));
    card->setChild(content);
}

QLabel *narrowLabel(const QString &text, const core::TextStyleSpec &style, QWidget *parent, bool wrap = true)
{
    QLabel *label = core::makePlainLabel(text, style, parent);
    // Plain text keeps markup characters in a file name or message visible as typed, where
    // automatic detection could render them as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

core::TextStyleSpec narrowBold(const QWidget *context, core::TextStyle style = core::TextStyle::bodyLarge,
                               QColor colour = QColor())
{
    return core::themeTextStyle(context, style, QFont::Bold, colour);
}

QColor narrowBoxColour(const QWidget *context)
{
    return core::kitScheme(context).surfaceContainerHighest;
}

QColor narrowSecondary(const QWidget *context)
{
    return core::kitScheme(context).onSurfaceVariant;
}

QWidget *narrowTitleRow(const QString &icon, const QString &title, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Without an icon, the title starts at the left edge with no empty slot before it.
    if (!icon.isEmpty())
        layout->addWidget(new core::IconLabel(icon, 22, core::kitScheme(parent).primary, row));
    layout->addWidget(narrowLabel(title, narrowBold(parent), row), 1);
    return row;
}

// A box of the box colour: an icon and a small text.
core::RoundedPanel *narrowInfoBox(const QString &text, QLabel **label, QWidget *parent)
{
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *box = new core::RoundedPanel(narrowBoxColour(parent), QColor(), 8, parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(u"info_outline"_qs, 18, scheme.primary, box), 0, Qt::AlignTop);
    QLabel *shown = narrowLabel(text, core::UIText::bodySmall(parent), box);
    row->addWidget(shown, 1);
    // `label` is optional. It is for callers that need to rename the text or replace it later.
    if (label)
        *label = shown;
    return box;
}

QProgressBar *narrowProgressBar(QWidget *parent, const QString &name)
{
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // A thousand steps give the bar a resolution of a tenth of a percent. `setNarrowProgress`
    // scales to the same 1000, so both numbers must change together.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    QPalette colours = bar->palette();
    // The track colour is set for two palette roles, Base and Window, so that it does not hang on
    // which of them the style paints the groove with.
    colours.setColor(QPalette::Base, narrowBoxColour(parent));
    colours.setColor(QPalette::Window, narrowBoxColour(parent));
    colours.setColor(QPalette::Highlight, scheme.primary);
    bar->setPalette(colours);
    return bar;
}

void setNarrowProgress(QProgressBar *bar, int current, int total)
{
    // A total of zero or less gives an empty bar and avoids the division. Otherwise 3 of 8 gives
    // 0.375 and so 375, and a count above the total stops at 1000.
    bar->setValue(total > 0 ? int(std::clamp(double(current) / total, 0.0, 1.0) * 1000) : 0);
}

// The address box of a progress card: an icon and the address on one line, in small secondary text.
QWidget *narrowAddressBox(const QString &icon, QLabel **line, QWidget *parent)
{
    // `line` is written without a test, so it must point to a label pointer, unlike the optional
    // one of `narrowInfoBox`.
    auto *box = new core::RoundedPanel(narrowBoxColour(parent), QColor(), 8, parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(icon, 16, narrowSecondary(parent), box));
    auto *text = new NarrowElidedLine(box);
    core::applyTextStyle(text, core::UIText::bodySmall(parent));
    core::setTextColour(text, narrowSecondary(parent));
    row->addWidget(text, 1);
    *line = text;
    return box;
}

void setNarrowAddress(QLabel *line, const QString &address)
{
    // The cards hold the line as a QLabel because its class is local to this file. That class has
    // no Q_OBJECT, so `qobject_cast` cannot be used. Any other label is left as it is.
    if (auto *elided = dynamic_cast<NarrowElidedLine *>(line))
        elided->setFullText(address);
}

} // namespace

QString importProgressPercent(int current, int total)
{
    // Keeps the division away from zero and gives the same single decimal as the normal case.
    if (total < 1)
        return QStringLiteral("0.0");
    // The cast to double comes before the division, as whole numbers would give 0 until the end: 1
    // of 3 gives 33.3. The result is not clamped, so 5 of 4 gives 125.0 while the bar stops at
    // full.
    return QString::number(double(current) / total * 100, 'f', 1);
}

// The text of this card is fixed when it is built, so it has no setter.
MobileInfoCard::MobileInfoCard(QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
{
    setObjectName(u"mobileInfoCard"_qs);
    const auto &l = l10n::catalogue();
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(narrowTitleRow(u"info_outline"_qs, l.productImportInfoTitle(), content));
    QLabel *bullets = narrowLabel(l.productImportInfoBullets(), core::UIText::bodyMedium(content), content);
    bullets->setObjectName(u"mobileInfoBullets"_qs);
    column->addWidget(bullets);
    narrowCardFrame(this, content);
}

// `onChanged` reports the seller's clicks, and `setSelected` brings the page's choice back in. The
// two do not call each other.
MobileTemplateSelector::MobileTemplateSelector(std::function<void(const QString &)> onChanged, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"mobileTemplateSelector"_qs);
    const auto &l = l10n::catalogue();
    // Colours come from the parent when there is one, as the card itself is still being built.
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *title = new QWidget(content);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    titleRow->addWidget(narrowLabel(l.productImportHelpTemplateTitle(), narrowBold(content), title, false));
    titleRow->addWidget(narrowLabel(u"*"_qs, narrowBold(content, core::TextStyle::bodyLarge, scheme.error), title));
    titleRow->addStretch(1);
    column->addWidget(title);
    m_costco = new QRadioButton(u"Costco"_qs, content);
    m_costco->setObjectName(u"mobileTemplateCostco"_qs);
    core::applyTextStyle(m_costco, core::UIText::bodyMedium(content));
    // Once chosen, the one choice stays chosen.
    m_costco->setAutoExclusive(false);
    // The palette starts as a copy of the button's own, so the roles not named here keep their
    // values.
    QPalette radio = m_costco->palette();
    radio.setColor(QPalette::Base, scheme.surface);
    radio.setColor(QPalette::Text, scheme.primary);
    radio.setColor(QPalette::WindowText, scheme.onSurface);
    m_costco->setPalette(radio);
    // With auto-exclusive off, a click on the checked button would uncheck it, so the handler
    // checks it again. Each click reports the template, even a repeated one. `clicked` is not
    // emitted by `setChecked`, so `setSelected` causes no callback.
    connect(m_costco, &QRadioButton::clicked, this, [this] {
        m_costco->setChecked(true);
        if (m_onChanged)
            m_onChanged(u"costco"_qs);
    });
    column->addWidget(m_costco);
    m_required =
        narrowLabel(l.productImportSelectTemplateRequired(),
                    core::themeTextStyle(content, core::TextStyle::bodySmall, std::nullopt, scheme.error), content);
    m_required->setObjectName(u"mobileTemplateRequired"_qs);
    column->addWidget(m_required);
    narrowCardFrame(this, content);
    // Starts without a template, which shows the line saying that one is required.
    setSelected(std::nullopt);
}

void MobileTemplateSelector::setSelected(const std::optional<QString> &templateId)
{
    // An empty optional equals no string, so it unchecks the button. An id other than "costco"
    // also leaves it unchecked, but hides the required line, because that line only asks whether
    // there is an id.
    m_costco->setChecked(templateId == u"costco"_qs);
    m_required->setVisible(!templateId.has_value());
}

// The constructor leaves the format text, the memory text and the button caption empty.
// `setInputs` has to be called once before the card is shown, and again after each change of
// state.
MobilePriceSettings::MobilePriceSettings(Actions actions, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"mobilePriceSettings"_qs);
    const auto &l = l10n::catalogue();
    const QWidget *context = parent ? parent : this;
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(narrowTitleRow(u"currency_exchange"_qs, l.productImportPriceConversionSettingsTitle(), content));
    column->addSpacing(16);
    // The box and the gap after it come and go together.
    m_formatBox = new QWidget(content);
    m_formatBox->setObjectName(u"mobileExchangeFormatBox"_qs);
    auto *formatColumn = new QVBoxLayout(m_formatBox);
    formatColumn->setContentsMargins(0, 0, 0, 16);
    // Passing the member's address stores the text label, which `setInputs` fills with the
    // currency and rate.
    formatColumn->addWidget(narrowInfoBox(QString(), &m_formatText, m_formatBox));
    m_formatText->setObjectName(u"mobileExchangeFormatText"_qs);
    column->addWidget(m_formatBox);
    QLabel *currencyText = nullptr;
    QWidget *currencyBox = narrowInfoBox(l.productImportCurrencyInfo(), &currencyText, content);
    currencyBox->setObjectName(u"mobileCurrencyInfoBox"_qs);
    column->addWidget(currencyBox);

    // Holds what makes sense only with products in the list. The gap above is its own top margin,
    // so hiding the section leaves no empty band.
    m_conversion = new QWidget(content);
    m_conversion->setObjectName(u"mobileConversionSection"_qs);
    auto *conversion = new QVBoxLayout(m_conversion);
    conversion->setContentsMargins(0, 16, 0, 0);
    conversion->setSpacing(0);
    auto *memory = new core::RoundedPanel(core::withOpacity(scheme.primaryContainer, 0.24),
                                          core::withOpacity(scheme.primary, 0.22), 8, m_conversion);
    // Kept in the member as a separate box within the section, so it can be hidden while the
    // fields stay.
    m_memoryBox = memory;
    m_memoryBox->setObjectName(u"mobilePriceMemoryBox"_qs);
    auto *memoryRow = new QHBoxLayout(m_memoryBox);
    memoryRow->setContentsMargins(12, 12, 12, 12);
    memoryRow->setSpacing(8);
    memoryRow->addWidget(new core::IconLabel(u"memory"_qs, 20, scheme.primary, m_memoryBox));
    m_memoryText = narrowLabel(QString(), narrowBold(content, core::TextStyle::bodyMedium), m_memoryBox);
    m_memoryText->setObjectName(u"mobilePriceMemoryText"_qs);
    memoryRow->addWidget(m_memoryText, 1);
    conversion->addWidget(m_memoryBox);
    conversion->addSpacing(12);
    conversion->addWidget(narrowLabel(l.productImportConvertToUsdt(), narrowBold(content), m_conversion));
    conversion->addSpacing(12);

    auto *fields = new QWidget(m_conversion);
    auto *fieldRow = new QHBoxLayout(fields);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(8);
    // Makes one column with a number field above its helper text, adds it to the row and returns
    // the field. The helper label goes out through `helper`, which must not be null. The reference
    // captures are good only while the constructor runs, so this lambda must not be stored.
    const auto makeField = [&](const QString &name, const QString &label, const QString &hint, QWidget *prefix,
                               std::function<void(const QString &)> edited, QLabel **helper, const QString &help) {
        auto *box = new QWidget(fields);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(4);
        core::AppTextField::Options options;
        options.label = label;
        options.hint = hint;
        options.keyboardType = core::KeyboardType::number;
        options.prefixIcon = prefix;
        options.onChanged = std::move(edited);
        auto *field = new core::AppTextField(std::move(options), box);
        field->setObjectName(name);
        boxColumn->addWidget(field);
        QLabel *helperLabel = narrowLabel(
            help, core::themeTextStyle(box, core::TextStyle::bodySmall, std::nullopt, narrowSecondary(box)), box);
        helperLabel->setObjectName(name + u"Helper"_qs);
        boxColumn->addWidget(helperLabel);
        // The stretch takes up spare height, so the two fields stay level at the top when one
        // helper text wraps to more lines than the other.
        boxColumn->addStretch(1);
        // Equal stretch factors share the width evenly between rate and margin.
        fieldRow->addWidget(box, 1);
        *helper = helperLabel;
        return field;
    };
    // Made without a parent because it goes into the rate field as its prefix, not into a layout
    // here.
    QLabel *ratio = narrowLabel(u"1:"_qs, narrowBold(content, core::TextStyle::bodyMedium), nullptr, false);
    m_rate = makeField(
        u"mobileExchangeRateField"_qs, l.usdtExchangeRateLabel(QString()), l.sellerProductFormExampleNumber(u"31"_qs),
        ratio,
        [this](const QString &text) {
            if (m_actions.exchangeRateEdited)
                m_actions.exchangeRateEdited(text);
        },
        &m_rateHelper, l.selectFileToShowExchangeFormat());
    QLabel *marginHelper = nullptr;
    m_margin = makeField(
        u"mobileProfitMarginField"_qs, l.productImportProfitMarginLabel(), l.productImportProfitMarginHint(), nullptr,
        [this](const QString &text) {
            if (m_actions.profitMarginEdited)
                m_actions.profitMarginEdited(text);
        },
        &marginHelper, l.productImportProfitMarginHelper());
    conversion->addWidget(fields);
    conversion->addSpacing(16);
    // Created under `content`, but adding it to the layout below moves it into `m_conversion`, so
    // it hides with that section. Its caption holds the product count and comes from `setInputs`.
    m_convert = core::makeFilledButton(QString(), content, u"currency_exchange"_qs);
    m_convert->setObjectName(u"mobileConvertButton"_qs);
    m_convert->setMinimumHeight(48);
    connect(m_convert, &QPushButton::clicked, this, [this] {
        if (m_actions.convert)
            m_actions.convert();
    });
    conversion->addWidget(m_convert);
    column->addWidget(m_conversion);
    narrowCardFrame(this, content);
}

// Takes the whole state each time, so a caller must fill in the unchanged values too.
void MobilePriceSettings::setInputs(const Inputs &inputs)
{
    const auto &l = l10n::catalogue();
    m_formatBox->setVisible(inputs.hasOriginalPrices);
    // A blank rate, spaces included, is shown as "?" in the format line. Trimming serves only this
    // test; a rate with spaces around it is shown as typed.
    const QString rate = inputs.exchangeRate.trimmed().isEmpty() ? u"?"_qs : inputs.exchangeRate;
    m_formatText->setText(l.productImportExchangeRateFormat(inputs.sourceCurrency, rate));
    const bool hasProducts = inputs.productCount > 0;
    m_conversion->setVisible(hasProducts);
    // The box sits inside the conversion section, so it also needs at least one product to be
    // seen.
    m_memoryBox->setVisible(inputs.imageMemorySize > 0 && !inputs.isDownloading);
    // Without a formatter the previous memory text stays.
    if (inputs.formatSize)
        m_memoryText->setText(l.imageMemoryUsage(inputs.formatSize(inputs.imageMemorySize)));
    // The fields keep what the seller is typing; only a text that differs is put back.
    if (m_rate->text() != inputs.exchangeRate)
        m_rate->setText(inputs.exchangeRate);
    if (m_margin->text() != inputs.profitMargin)
        m_margin->setText(inputs.profitMargin);
    // The label is built again only when the currency differs from the last one shown, so the
    // frequent calls while typing leave it alone.
    if (m_shownCurrency != inputs.sourceCurrency) {
        m_shownCurrency = inputs.sourceCurrency;
        m_rate->setLabel(l.usdtExchangeRateLabel(inputs.sourceCurrency));
    }
    // Until source prices are known, the helper asks for a file instead of naming a currency.
    m_rateHelper->setText(inputs.hasOriginalPrices ? l.enterUsdtExchangeRate(inputs.sourceCurrency)
                                                   : l.selectFileToShowExchangeFormat());
    m_convert->setText(l.productImportConvertToUsdtCount(inputs.productCount));
}

// Both callbacks move into the click handlers and are not kept as members, so they cannot be
// replaced after construction.
MobileFileSelector::MobileFileSelector(std::function<void()> onSelect, std::function<void()> onClear, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
{
    setObjectName(u"mobileFileSelector"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(narrowLabel(l.productImportSelectFile(), narrowBold(content), content));
    m_fileBox = new core::RoundedPanel(narrowBoxColour(content), QColor(), 8, content);
    m_fileBox->setObjectName(u"mobileSelectedFileBox"_qs);
    auto *fileRow = new QHBoxLayout(m_fileBox);
    fileRow->setContentsMargins(12, 12, 12, 12);
    fileRow->setSpacing(8);
    fileRow->addWidget(new core::IconLabel(u"insert_drive_file"_qs, 20, scheme.primary, m_fileBox));
    m_fileName = narrowLabel(QString(), core::UIText::bodyMedium(content), m_fileBox);
    m_fileName->setObjectName(u"mobileSelectedFileName"_qs);
    fileRow->addWidget(m_fileName, 1);
    auto *clear = new QToolButton(m_fileBox);
    clear->setObjectName(u"mobileClearFileButton"_qs);
    clear->setIcon(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 20));
    clear->setAutoRaise(true);
    clear->setCursor(Qt::PointingHandCursor);
    // The button has only an icon, so the same text serves as its tooltip and as its name for
    // screen readers.
    clear->setToolTip(core::plainToolTip(l.adminClose()));
    clear->setAccessibleName(l.adminClose());
    connect(clear, &QToolButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    fileRow->addWidget(clear);
    column->addWidget(m_fileBox);
    m_select = core::makeFilledButton(QString(), content, u"upload_file"_qs);
    m_select->setObjectName(u"mobileSelectFileButton"_qs);
    m_select->setMinimumHeight(48);
    // This layout lies on the button itself. It puts the spinner at the left inside the button,
    // while the button goes on drawing its own caption.
    auto *spinnerRow = new QHBoxLayout(m_select);
    spinnerRow->setContentsMargins(16, 0, 0, 0);
    m_spinner = new core::ProgressSpinner(16, 2, m_select);
    // The spinner is drawn on the filled button, so it takes the colour meant for content on the
    // primary colour.
    m_spinner->setColor(scheme.onPrimary);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    spinnerRow->addStretch(1);
    connect(m_select, &QPushButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect)
            onSelect();
    });
    column->addWidget(m_select);
    narrowCardFrame(this, content);
    // Gives the button its first caption and hides the file box and the spinner.
    setInputs(false, std::nullopt);
}

// `loading` and `fileName` are independent: a file may be named while another is loading.
void MobileFileSelector::setInputs(bool loading, const std::optional<QString> &fileName)
{
    const auto &l = l10n::catalogue();
    // The test is for a value, not for its text, so an empty name would still show the box.
    m_fileBox->setVisible(fileName.has_value());
    m_fileName->setText(fileName.value_or(QString()));
    m_select->setText(fileName ? l.productImportReselectFile() : l.productImportSelectJsonFile());
    // Disabled while loading, so a second selection cannot start from this button.
    m_select->setEnabled(!loading);
    m_spinner->setVisible(loading);
    // The icon gives way to the spinner while loading, so the two do not appear together.
    m_select->setIcon(loading ? QIcon() : core::kitIcon(u"upload_file"_qs, core::kitScheme(this).onPrimary, 18));
}

MobileImportButton::MobileImportButton(std::function<void()> onImport, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"mobileImportButtonBox"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Built with the page as parent and moved under this widget on the next line. Colours come
    // from `parent` when there is one.
    m_button = core::makeFilledButton(QString(), parent ? parent : this);
    m_button->setParent(this);
    m_button->setObjectName(u"mobileImportButton"_qs);
    m_button->setMinimumHeight(52);
    QFont font = m_button->font();
    font.setPixelSize(16);
    font.setBold(true);
    m_button->setFont(font);
    // Must come before the `connect` below, which moves `onImport` away; tested after that, its
    // state would be unspecified. Without a callback the button stays disabled.
    m_button->setEnabled(static_cast<bool>(onImport));
    connect(m_button, &QPushButton::clicked, this, [onImport = std::move(onImport)] {
        if (onImport)
            onImport();
    });
    column->addWidget(m_button);
}

// Changes only the caption. A count of zero does not disable the button, and the caption is empty
// until the first call.
void MobileImportButton::setProductCount(int count)
{
    m_button->setText(l10n::catalogue().productImportStartButton(count));
}

MobileErrorMessage::MobileErrorMessage(QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
{
    setObjectName(u"mobileErrorMessage"_qs);
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    // Background, border, icon and text all come from the error colours of the scheme, so they
    // change together with the theme.
    setBackgroundColor(scheme.errorContainer);
    setBorderColor(core::withOpacity(scheme.error, 0.36));
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(u"error_outline"_qs, 22, scheme.onErrorContainer, content), 0, Qt::AlignTop);
    m_text = narrowLabel(QString(), core::UIText::bodyMedium(content), content);
    m_text->setObjectName(u"mobileErrorMessageText"_qs);
    core::setTextColour(m_text, scheme.onErrorContainer);
    row->addWidget(m_text, 1);
    narrowCardFrame(this, content);
}

// Sets the text only. Showing or hiding the card is left to the caller, also for an empty message.
void MobileErrorMessage::setMessage(const QString &message)
{
    m_text->setText(message);
}

QString MobileErrorMessage::message() const
{
    // The label is the only store of the message, so this returns exactly what was last set.
    return m_text->text();
}

// The spinner and title are always there; `m_details` groups what depends on a known total. The
// texts in it stay empty until `setInputs` is called.
DownloadProgressCard::DownloadProgressCard(QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
{
    setObjectName(u"downloadProgressCard"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new core::ProgressSpinner(36, 4, content), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    QLabel *title = narrowLabel(l.productImportDownloadingImages(), core::UIText::bodyMedium(content), content);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    m_details = new QWidget(content);
    auto *details = new QVBoxLayout(m_details);
    // The gap under the title belongs to the details, so it goes away when they are hidden.
    details->setContentsMargins(0, 16, 0, 0);
    details->setSpacing(8);
    m_bar = narrowProgressBar(m_details, u"downloadProgressBar"_qs);
    details->addWidget(m_bar);
    m_progress = narrowLabel(QString(), narrowBold(content, core::TextStyle::bodySmall), m_details);
    m_progress->setObjectName(u"downloadProgressText"_qs);
    details->addWidget(m_progress);
    // Also sets `m_url`, so this call must come before the lines that use that pointer.
    m_urlBox = narrowAddressBox(u"download"_qs, &m_url, m_details);
    m_urlBox->setObjectName(u"downloadProgressUrlBox"_qs);
    m_url->setObjectName(u"downloadProgressUrl"_qs);
    details->addWidget(m_urlBox);
    m_memoryBox = new core::RoundedPanel(core::withOpacity(scheme.primaryContainer, 0.3), QColor(), 8, m_details);
    m_memoryBox->setObjectName(u"downloadProgressMemoryBox"_qs);
    auto *memoryRow = new QHBoxLayout(m_memoryBox);
    memoryRow->setContentsMargins(8, 8, 8, 8);
    memoryRow->setSpacing(8);
    memoryRow->addWidget(new core::IconLabel(u"memory"_qs, 16, scheme.primary, m_memoryBox));
    m_memory = narrowLabel(QString(), narrowBold(content, core::TextStyle::bodySmall, scheme.primary), m_memoryBox);
    m_memory->setObjectName(u"downloadProgressMemory"_qs);
    memoryRow->addWidget(m_memory, 1);
    details->addWidget(m_memoryBox);
    column->addWidget(m_details);
    narrowCardFrame(this, content);
}

void DownloadProgressCard::setInputs(int total, int current, const std::optional<QString> &currentUrl,
                                     qint64 imageMemorySize, const ByteSizeFormatter &formatSize)
{
    const auto &l = l10n::catalogue();
    // With no total yet, the card shrinks to its spinner and title.
    m_details->setVisible(total > 0);
    setNarrowProgress(m_bar, current, total);
    // The same counts feed the bar and the text: 3 of 8 puts the bar at 375 of 1000 and gives 37.5
    // as the percentage.
    m_progress->setText(l.productImportProgress(current, total, importProgressPercent(current, total)));
    m_urlBox->setVisible(currentUrl.has_value());
    // Without an address the line is emptied as well as hidden, so an old address does not come
    // back with the box.
    setNarrowAddress(m_url, currentUrl.value_or(QString()));
    m_memoryBox->setVisible(imageMemorySize > 0);
    // Without a formatter the text is left alone, though the box is still shown for a size above
    // zero.
    if (formatSize)
        m_memory->setText(l.imageMemoryUsage(formatSize(imageMemorySize)));
}

// One card serves two phases, first the image upload and then the sending of products. They share
// the bar and the progress text, while the address and upload note belong to the images and the
// batch line to the products.
ImportProgressCard::ImportProgressCard(QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
{
    setObjectName(u"importProgressCard"_qs);
    const auto &l = l10n::catalogue();
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new core::ProgressSpinner(36, 4, content), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_title = narrowLabel(QString(), core::UIText::bodyMedium(content), content);
    m_title->setObjectName(u"importProgressTitle"_qs);
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    m_details = new QWidget(content);
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 16, 0, 0);
    details->setSpacing(8);
    m_bar = narrowProgressBar(m_details, u"importProgressBar"_qs);
    details->addWidget(m_bar);
    m_progress = narrowLabel(QString(), narrowBold(content, core::TextStyle::bodySmall), m_details);
    m_progress->setObjectName(u"importProgressText"_qs);
    details->addWidget(m_progress);
    m_urlBox = narrowAddressBox(u"image"_qs, &m_url, m_details);
    m_urlBox->setObjectName(u"importProgressUrlBox"_qs);
    m_url->setObjectName(u"importProgressUrl"_qs);
    details->addWidget(m_urlBox);
    m_uploadNote = narrowLabel(
        l.productImportImageUploadThenImport(),
        core::themeTextStyle(content, core::TextStyle::bodySmall, std::nullopt, narrowSecondary(content)), m_details);
    m_uploadNote->setObjectName(u"importProgressUploadNote"_qs);
    details->addWidget(m_uploadNote);
    m_batch = narrowLabel(
        QString(), core::themeTextStyle(content, core::TextStyle::bodySmall, std::nullopt, narrowSecondary(content)),
        m_details);
    m_batch->setObjectName(u"importProgressBatch"_qs);
    details->addWidget(m_batch);
    column->addWidget(m_details);
    narrowCardFrame(this, content);
    // Default inputs bring title, bar and visibility into a consistent state before the first real
    // update.
    setInputs(Inputs());
}

void ImportProgressCard::setInputs(const Inputs &inputs)
{
    const auto &l = l10n::catalogue();
    m_title->setText(inputs.uploadingImages ? l.productImportUploadingImages() : l.productImportImportingProducts());
    // The two phases exclude each other, as one needs `uploadingImages` and the other its
    // opposite. Both are false when the total of the current phase is zero, and then only spinner
    // and title are left.
    const bool imagePhase = inputs.uploadingImages && inputs.imageTotal > 0;
    const bool productPhase = !inputs.uploadingImages && inputs.productTotal > 0;
    m_details->setVisible(imagePhase || productPhase);
    // Outside the image phase the product counts are used, even when an upload has no total yet.
    // That does not show, because the details are hidden in that case.
    const int current = imagePhase ? inputs.imageCurrent : inputs.productsSent;
    const int total = imagePhase ? inputs.imageTotal : inputs.productTotal;
    setNarrowProgress(m_bar, current, total);
    m_progress->setText(l.productImportProgress(current, total, importProgressPercent(current, total)));
    // The address needs the image phase too, so one left in the inputs is not shown while products
    // are sent.
    m_urlBox->setVisible(imagePhase && inputs.currentImageUrl.has_value());
    setNarrowAddress(m_url, inputs.currentImageUrl.value_or(QString()));
    m_uploadNote->setVisible(imagePhase);
    // With no batches counted the line is hidden. Its text is still set below, which does no harm
    // while it is not visible.
    m_batch->setVisible(productPhase && inputs.batchTotal > 0);
    m_batch->setText(l.productImportBatchProgress(inputs.currentBatch, inputs.batchTotal));
}

} // namespace porlu::features::product_import

#include "moc_mobile_import_panels.cpp"
