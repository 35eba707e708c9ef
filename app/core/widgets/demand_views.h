#pragma once

// The views every demand pool page is built from: the page frame with its snack bar, the demand and offer
// cards, the empty and error panels, the matched-result card and the list of reported missing requirements.

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/tappable_view.h"

#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/demand_missing_requirement_response.h"
#include "porlu/api/model/demand_offer_response.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace porlu::core::demand {

// The page frame: an app bar with the title and one trailing action, and the body at most 1180 wide, centred.
// Its snack bar is the page's own message line at the bottom of the frame.
class DemandScaffold : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxBodyWidth = 1180;
    static constexpr int kSnackBarMs = 4000;

    DemandScaffold(const QString &title, QWidget *action, std::function<void()> onBack = {}, QWidget *parent = nullptr);
    ~DemandScaffold() override;

    // Replaces the body (the old one is deleted).
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    // The width the body is given.
    int bodyWidth() const;

    // A message that closes by itself; with an action it stays until acted on or closed.
    void showSnackBar(const QString &text, const QString &actionLabel = QString(), std::function<void()> action = {});
    QString snackBarText() const;
    bool snackBarShown() const;

    // The scaffold of the page holding a widget, or null.
    static DemandScaffold *of(const QWidget *widget);

Q_SIGNALS:
    void bodyWidthChanged(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeSnackBar();

    QWidget *m_bodyHost = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_snackBar;
    QLabel *m_snackText = nullptr;
    QPushButton *m_snackAction = nullptr;
    QTimer *m_snackTimer = nullptr;
    std::function<void()> m_snackHandler;
    int m_lastBodyWidth = -1;
};

// A pill-shaped neutral chip.
QWidget *demandChip(const QString &text, QWidget *context, const QString &icon = QString());
// A checkable chip of a choice (a sort, a reason, a severity): the chosen one is filled. Assistive
// technology reads it as a button, selected when chosen.
class DemandChoiceChip
    : public QPushButton
    , public ITappableView
{
    Q_OBJECT

public:
    explicit DemandChoiceChip(const QString &label, QWidget *parent = nullptr);

    bool canTap() const override { return isEnabled(); }
    bool hasSelectedState() const override { return isCheckable(); }
    bool isSelectedNow() const override { return isChecked(); }
    void tapNow() override { click(); }
};
QPushButton *makeDemandChoiceChip(const QString &label, QWidget *context);
// A word-wrapped plain-text label in a theme text style.
QLabel *demandText(const QString &text, QWidget *context, int textStyle, std::optional<int> weight = std::nullopt,
                   QColor colour = QColor());

// Which offers a demand card counts: those released to the buyer, or every offer, as an administrator's
// detail lists them.
enum class DemandCardOffers {
    visibleToBuyer,
    all,
};
// The offers counted on the card: every offer listed with it (else the server's count of all of them), or the
// released ones.
qint64 demandCardOfferCount(const api::DemandDetailResponse &demand, DemandCardOffers offers);

// The summary card of a demand; `trailing` (optional) sits at the end of its row.
FrontstageCard *makeDemandCard(const api::DemandDetailResponse &demand, std::function<void()> onTap, QWidget *trailing,
                               QWidget *context, DemandCardOffers offers = DemandCardOffers::visibleToBuyer);
// The card of an offer with its action at the bottom right and, when given, a label above the title.
FrontstageCard *makeOfferCard(const api::DemandOfferResponse &offer, QWidget *action,
                              const std::optional<QString> &label, QWidget *context);

QWidget *makeDemandEmptyPanel(const QString &icon, const QString &title, const QString &message, QWidget *context);
QWidget *makeDemandErrorPanel(const QString &message, std::function<void()> retry, QWidget *context);

// The purchasable result of a demand, or the waiting card while an administrator still has to create it;
// null when there is neither. With actions, the order or product opens through `openPath`.
QWidget *makeMatchedResultCard(const api::DemandDetailResponse &demand, bool showActions,
                               std::function<void(QString path)> openPath, QWidget *context);
QWidget *makeConversionPendingCard(qint64 offerId, QWidget *context);
// Null for an empty list.
QWidget *makeMissingRequirementsList(const QList<api::DemandMissingRequirementResponse> &requirements,
                                     QWidget *context);
// One line of a reported requirement: scope, type, severity and the note, joined by " · ".
QString missingRequirementLine(const api::DemandMissingRequirementResponse &requirement);

// A bottom-sheet panel that opens at a fraction of the window's height and is resized by dragging its handle.
class ResizableSheetPanel : public QWidget
{
    Q_OBJECT

public:
    ResizableSheetPanel(qreal initialFraction, QWidget *content, QWidget *parent = nullptr);
    qreal heightFraction() const { return m_fraction; }
    void setHeightFraction(qreal fraction);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_handle = nullptr;
    qreal m_fraction;
    std::optional<int> m_dragFrom;
    qreal m_dragFraction = 0;
};

} // namespace porlu::core::demand
