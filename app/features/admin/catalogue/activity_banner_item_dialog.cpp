/*
 * Builds the form for one banner, checks what was typed and turns it into the request to be sent.
 * The constructor lays out the inputs and registers them by key, line edits in m_fields and an
 * error label per input in m_errors, and the other methods look them up there. submit() runs the
 * static validators, shows each result under its field and, when none objects, stores the request
 * in m_request. The dialog then either accepts or hands over to the submitter installed by
 * setSave(), whose action reads m_request, so the request has to be stored first.
 */
#include "features/admin/catalogue/activity_banner_item_dialog.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/json_parse.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// An http or https address with a host; with `needsPath`, also a path from "/".
bool bannerWebAddress(const QString &text, bool needsPath)
{
    // StrictMode refuses text with characters a URL may not hold, such as a space, where the
    // default mode would try to correct it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return false;
    // A host with nothing after it has an empty path and fails when a path is needed; the same
    // host followed by "/" passes.
    return !needsPath || url.path().startsWith(u'/');
}

// Keeps empty strings out of the optional request fields: "  " becomes null, " a " becomes "a".
std::optional<QString> bannerBlankToNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

ActivityBannerItemDialog::ActivityBannerItemDialog(std::optional<api::MarketplaceUiPlacementAdminResponse> item,
                                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"bannerItemDialog"_qs);
    const QString title = item ? u"編輯活動橫幅"_qs : u"新增活動橫幅"_qs;
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->addWidget(makePlainLabel(title, themeTextStyle(this, TextStyle::titleLarge)));
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 8, 8, 8);
    column->setSpacing(16);
    // A new banner is filled from a default-made response, so one path serves both cases: null
    // texts start blank, and the choices and the priority take the defaults below.
    const api::MarketplaceUiPlacementAdminResponse value = item.value_or(api::MarketplaceUiPlacementAdminResponse());

    QLineEdit *key =
        addTextField(column, u"placementKey"_qs, u"Placement Key"_qs, u"穩定識別碼，例如 app-download-activity"_qs);
    // submit() later reads isReadOnly() as the sign of an edit. An existing item whose key is
    // blank therefore stays editable and is checked like a new banner.
    key->setText(value.placementKey.value_or(QString()));
    // The key names the banner: an edit keeps its own, or it would write another banner or a second one.
    key->setReadOnly(!key->text().trimmed().isEmpty());
    addTextField(column, u"title"_qs, u"標題"_qs)->setText(value.title.value_or(QString()));
    addTextField(column, u"subtitle"_qs, u"副標題"_qs)->setText(value.subtitle.value_or(QString()));
    QLineEdit *image = addTextField(column, u"imageUrl"_qs, u"圖片 URL"_qs);
    image->setText(value.imageUrl.value_or(QString()));
    image->setInputMethodHints(Qt::ImhUrlCharactersOnly);

    // A value that is missing or not recognised by this client starts at a default: ENABLED here,
    // ACTIVITY_ENTRY and INTERNAL_PATH for the two below.
    const QString status = value.status && value.status->value() != value.status->unknown_default_open_api
                               ? value.status->wireText()
                               : u"ENABLED"_qs;
    const QString type =
        value.placementType && value.placementType->value() != value.placementType->unknown_default_open_api
            ? value.placementType->wireText()
            : u"ACTIVITY_ENTRY"_qs;
    const QString action = value.actionType && value.actionType->value() != value.actionType->unknown_default_open_api
                               ? value.actionType->wireText()
                               : u"INTERNAL_PATH"_qs;
    // submit() compares the wire text stored with each option. An option added here needs its own
    // case in the mapping there, or it goes out as the fallback value.
    m_status = makeChoice(u"status"_qs, {{u"ENABLED"_qs, u"啟用"_qs}, {u"DISABLED"_qs, u"停用"_qs}}, status);
    m_type = makeChoice(u"placementType"_qs,
                        {{u"ACTIVITY_ENTRY"_qs, u"活動入口"_qs}, {u"APP_INSTALL"_qs, u"安裝入口"_qs}}, type);
    auto *row5 = new QHBoxLayout;
    row5->setSpacing(16);
    row5->addWidget(fieldBox(u"status"_qs, m_status, u"狀態"_qs, QString()), 1);
    row5->addWidget(fieldBox(u"placementType"_qs, m_type, u"類型"_qs, QString()), 1);
    column->addLayout(row5);

    m_action = makeChoice(
        u"actionType"_qs,
        {{u"INTERNAL_PATH"_qs, u"站內路徑"_qs}, {u"EXTERNAL_URL"_qs, u"外部網址"_qs}, {u"NONE"_qs, u"無動作"_qs}},
        action);
    auto *priority = new QLineEdit(value.priority ? QString::number(*value.priority) : u"10"_qs);
    priority->setInputMethodHints(Qt::ImhDigitsOnly);
    // The priority and the two dates share a row with another input and so bypass addTextField().
    // submit() dereferences the edit it looks up, so every key it reads must be registered.
    m_fields.insert(u"priority"_qs, priority);
    auto *row6 = new QHBoxLayout;
    row6->setSpacing(16);
    row6->addWidget(fieldBox(u"actionType"_qs, m_action, u"點擊動作"_qs, QString()), 1);
    row6->addWidget(fieldBox(u"priority"_qs, priority, u"排序"_qs, QString()), 1);
    column->addLayout(row6);

    // The single space makes fieldBox() create a help label, which it skips for an empty help
    // text, and is trimmed away there. That sets m_actionHelp, so this field must exist before
    // followAction first runs.
    QLineEdit *actionValue = addTextField(column, u"actionValue"_qs, u"Action Value"_qs, u" "_qs);
    actionValue->setText(value.actionValue.value_or(QString()));
    actionValue->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    const auto followAction = [this] { m_actionHelp->setText(actionValueHelp()); };
    // makeChoice() selected the initial action before this connection existed, so the direct call
    // below is what fills the help text for it.
    connect(m_action, &QComboBox::currentIndexChanged, this, followAction);
    followAction();

    auto *starts = new QLineEdit(formatDateForInput(value.startsAt));
    auto *ends = new QLineEdit(formatDateForInput(value.endsAt));
    m_fields.insert(u"startsAt"_qs, starts);
    m_fields.insert(u"endsAt"_qs, ends);
    auto *row8 = new QHBoxLayout;
    row8->setSpacing(16);
    row8->addWidget(fieldBox(u"startsAt"_qs, starts, u"開始時間"_qs, u"選填，ISO 格式"_qs), 1);
    row8->addWidget(fieldBox(u"endsAt"_qs, ends, u"結束時間"_qs, u"選填，ISO 格式"_qs), 1);
    column->addLayout(row8);

    m_metadata = new core::PlainTextEditor(value.metadataJson.value_or(QString()));
    m_metadata->setObjectName(u"bannerField_metadata"_qs);
    // The editor is three to five text lines high plus 16 pixels: with a line spacing of 20 that
    // is 76 to 116. Longer text scrolls inside it.
    const int line = m_metadata->fontMetrics().lineSpacing();
    m_metadata->setMinimumHeight(line * 3 + 16);
    m_metadata->setMaximumHeight(line * 5 + 16);
    column->addWidget(fieldBox(u"metadata"_qs, m_metadata, u"Metadata JSON"_qs, QString()));
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);
    // The refusal line and the buttons go into the outer layout, below the scroll area, so they
    // stay in view however far the form is scrolled.
    m_refusal = makeFormErrorLine(this, u"bannerDialogRefusal"_qs);
    outer->addWidget(m_refusal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(u"bannerDialogCancel"_qs);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = makeFilledButton(u"儲存"_qs, this, u"save"_qs);
    m_save->setObjectName(u"bannerDialogSave"_qs);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    form->setMinimumWidth(320);
    resize(760, 720);
}

// The same key registers the edit in m_fields and its error label in m_errors, which lets submit()
// pair a check with the place for its message.
QLineEdit *ActivityBannerItemDialog::addTextField(QVBoxLayout *column, const QString &key, const QString &label,
                                                  const QString &help)
{
    auto *edit = new QLineEdit;
    m_fields.insert(key, edit);
    column->addWidget(fieldBox(key, edit, label, help));
    return edit;
}

QWidget *ActivityBannerItemDialog::fieldBox(const QString &key, QWidget *input, const QString &label,
                                            const QString &help)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(makePlainLabel(label, themeTextStyle(this, TextStyle::labelMedium)));
    // An input named earlier keeps its name, as the choices do with their "bannerChoice_" prefix.
    if (input->objectName().isEmpty())
        input->setObjectName(u"bannerField_"_qs + key);
    input->setAccessibleName(label);
    column->addWidget(input);
    QLabel *error =
        makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).error));
    error->setObjectName(u"bannerError_"_qs + key);
    error->setWordWrap(true);
    // Hidden until showError() has a message, so a field that passed leaves no gap; errorOf()
    // reads the same flag.
    error->hide();
    column->addWidget(error);
    m_errors.insert(key, error);
    if (!help.isEmpty()) {
        QLabel *helpLabel = makePlainLabel(
            help.trimmed(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).onSurfaceVariant));
        helpLabel->setObjectName(u"bannerHelp_"_qs + key);
        helpLabel->setWordWrap(true);
        column->addWidget(helpLabel);
        if (key == u"actionValue")
            m_actionHelp = helpLabel;
    }
    return box;
}

QComboBox *ActivityBannerItemDialog::makeChoice(const QString &key, const QList<std::pair<QString, QString>> &options,
                                                const QString &current)
{
    auto *choice = new QComboBox;
    choice->setObjectName(u"bannerChoice_"_qs + key);
    for (const auto &[wire, label] : options)
        choice->addItem(label, wire);
    // findData() gives -1 for a value that is not listed, which would leave the box without a
    // selection; the first option is taken instead.
    const int index = choice->findData(current);
    choice->setCurrentIndex(index < 0 ? 0 : index);
    return choice;
}

QString ActivityBannerItemDialog::actionType() const
{
    return m_action->currentData().toString();
}

// Puts into words the rule validateActionValue() applies to the same action type, so the two have
// to change together.
QString ActivityBannerItemDialog::actionValueHelp() const
{
    const QString type = actionType();
    if (type == u"INTERNAL_PATH")
        return u"必須以 / 開頭，例如 /app-download"_qs;
    if (type == u"EXTERNAL_URL")
        return u"必須是 http/https URL"_qs;
    return u"NONE 會忽略此欄位"_qs;
}

QString ActivityBannerItemDialog::errorOf(const QString &key) const
{
    QLabel *label = m_errors.value(key);
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, and a failed check would then read as passed.
    return label && !label->isHidden() ? label->text() : QString();
}

void ActivityBannerItemDialog::showError(const QString &key, const std::optional<QString> &message)
{
    QLabel *label = m_errors.value(key);
    if (!label)
        return;
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

std::optional<QString> ActivityBannerItemDialog::required(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"必填"_qs;
    return std::nullopt;
}

// The comparison is exact after trimming: with "spring" taken, " spring " is refused and "Spring"
// passes. The taken keys must come in trimmed, as the page supplies them.
std::optional<QString> ActivityBannerItemDialog::validateNewKey(const QString &text, const QStringList &takenKeys)
{
    if (const std::optional<QString> missing = required(text))
        return missing;
    const QString key = text.trimmed();
    if (takenKeys.contains(key))
        return u"另一個橫幅已使用 Placement Key %1，請換一個"_qs.arg(key);
    return std::nullopt;
}

std::optional<QString> ActivityBannerItemDialog::validateOptionalUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || bannerWebAddress(trimmed, false))
        return std::nullopt;
    return u"請輸入有效的 http/https URL"_qs;
}

std::optional<QString> ActivityBannerItemDialog::validatePriority(const QString &text)
{
    // Blank text, "1.5" and a number too large for 64 bits fail to parse and get the integer
    // message. "-1" and "100001" parse and get the range message; 0 and 100000 pass.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return u"請輸入整數"_qs;
    if (value < 0 || value > 100000)
        return u"範圍必須是 0 - 100000"_qs;
    return std::nullopt;
}

std::optional<QString> ActivityBannerItemDialog::validateActionValue(const QString &text, const QString &actionType)
{
    // Anything passes with NONE, because submit() then leaves the value out of the request.
    if (actionType == u"NONE")
        return std::nullopt;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return u"此動作需要 Action Value"_qs;
    if (actionType == u"INTERNAL_PATH") {
        // "/app-download" passes. Text from "//" also begins with a slash, but in a URL it names
        // another host, so it needs its own test.
        if (!trimmed.startsWith(u'/') || trimmed.startsWith(u"//"))
            return u"站內路徑必須以 / 開頭，且不能是 //"_qs;
        return std::nullopt;
    }
    if (actionType == u"EXTERNAL_URL" && !bannerWebAddress(trimmed, true))
        return u"請輸入有效的 http/https URL"_qs;
    return std::nullopt;
}

std::optional<QString> ActivityBannerItemDialog::validateDate(const QString &text)
{
    // The date is optional. Accepted text is parsed again by the same WireDateTime::parse in
    // submit(), so what passes here can be converted there.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || api::WireDateTime::parse(trimmed))
        return std::nullopt;
    return u"請輸入有效時間"_qs;
}

std::optional<QString> ActivityBannerItemDialog::validateMetadata(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || api::tryParseJson(trimmed.toUtf8()))
        return std::nullopt;
    return u"Metadata 必須是合法 JSON"_qs;
}

// The form works in UTC while the page's cards show local time: 20:00 on a card in a UTC+8 zone is
// 12:00 here.
QString ActivityBannerItemDialog::formatDateForInput(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return QString();
    return value->toUtc().toIso8601String();
}

void ActivityBannerItemDialog::submit()
{
    const auto text = [this](const char *key) { return m_fields.value(QString::fromLatin1(key))->text(); };
    // The checks all run before any result is acted on, so one attempt marks each failing field,
    // and a field that now passes has its old message hidden.
    const QList<std::pair<QString, std::optional<QString>>> checks{
        // An edit keeps its own key; a new banner takes none the page lists.
        {u"placementKey"_qs, m_fields.value(u"placementKey"_qs)->isReadOnly()
                                 ? required(text("placementKey"))
                                 : validateNewKey(text("placementKey"), m_takenKeys)},
        {u"title"_qs, required(text("title"))},
        {u"imageUrl"_qs, validateOptionalUrl(text("imageUrl"))},
        {u"priority"_qs, validatePriority(text("priority"))},
        {u"actionValue"_qs, validateActionValue(text("actionValue"), actionType())},
        {u"startsAt"_qs, validateDate(text("startsAt"))},
        {u"endsAt"_qs, validateDate(text("endsAt"))},
        {u"metadata"_qs, validateMetadata(m_metadata->toPlainText())},
    };
    bool valid = true;
    for (const auto &[key, message] : checks) {
        showError(key, message);
        valid = valid && !message;
    }
    if (!valid)
        return;
    // From here on the entries are known to be valid, so the conversions need no error handling:
    // the priority is a whole number from 0 to 100000.
    api::MarketplaceUiPlacementAdminRequest request;
    request.placementKey = text("placementKey").trimmed();
    request.status = m_status->currentData().toString() == u"DISABLED"
                         ? api::MarketplaceUiPlacementAdminRequestStatusEnum::DISABLED
                         : api::MarketplaceUiPlacementAdminRequestStatusEnum::ENABLED;
    request.placementType = m_type->currentData().toString() == u"APP_INSTALL"
                                ? api::MarketplaceUiPlacementAdminRequestPlacementTypeEnum::APP_INSTALL
                                : api::MarketplaceUiPlacementAdminRequestPlacementTypeEnum::ACTIVITY_ENTRY;
    request.title = text("title").trimmed();
    request.subtitle = bannerBlankToNull(text("subtitle"));
    request.imageUrl = bannerBlankToNull(text("imageUrl"));
    request.metadataJson = bannerBlankToNull(m_metadata->toPlainText());
    const QString action = actionType();
    request.actionType = action == u"EXTERNAL_URL" ? api::MarketplaceUiPlacementAdminRequestActionTypeEnum::EXTERNAL_URL
                         : action == u"NONE"       ? api::MarketplaceUiPlacementAdminRequestActionTypeEnum::NONE
                                             : api::MarketplaceUiPlacementAdminRequestActionTypeEnum::INTERNAL_PATH;
    // With NONE, a value left over from another action stays in the field but is not sent.
    if (action != u"NONE")
        request.actionValue = bannerBlankToNull(text("actionValue"));
    request.priority = text("priority").trimmed().toLongLong();
    for (const char *key : {"startsAt", "endsAt"}) {
        const QString date = text(key).trimmed();
        // A blank date stays null in the request; the string_view comparison below tests the
        // characters of the key, not its pointer.
        std::optional<api::WireDateTime> parsed;
        if (!date.isEmpty())
            parsed = api::WireDateTime::parse(date);
        (key == std::string_view("startsAt") ? request.startsAt : request.endsAt) = parsed;
    }
    m_request = request;
    // With a submitter the dialog stays open while the request is sent. Without one it closes at
    // once and the caller takes the result from request().
    if (m_submitter)
        m_submitter->submit();
    else
        accept();
}

void ActivityBannerItemDialog::setSave(Save save)
{
    // A second setSave() replaces the first submitter; on the first call the pointer is null and
    // delete does nothing.
    delete m_submitter;
    m_submitter = new AdminFormSubmitter(this, nullptr, {m_save, m_cancel}, [this, save]() -> QCoro::Task<> {
        // The request was read just before, by the checks that let it through.
        return save(*m_request);
    });
    m_submitter->setErrorLine(m_refusal);
    // The server names a taken or unknown placement key by its code.
    m_submitter->setRules({{.field = u"placementKey"_qs, .status = 409}},
                          [this](const QString &key, const QString &reason) {
                              // The result tells the submitter whether the message found a place:
                              // false for a key without an error label.
                              if (!m_errors.contains(key))
                                  return false;
                              showError(key, reason);
                              return true;
                          });
}

} // namespace porlu::features::admin

#include "moc_activity_banner_item_dialog.cpp"
