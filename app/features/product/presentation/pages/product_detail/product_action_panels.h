#pragma once

#include "features/product/presentation/widgets/product_bottom_action_bar.h"

#include "porlu/api/model/creator_content_response.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace porlu::features::product {

// One badge of the action panels: an icon in the primary colour and a one-line label in a bordered pill.
class DesktopProductTrustPoint : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;
    DesktopProductTrustPoint(const QString &icon, const QString &label, QWidget *parent = nullptr);
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// The three badges in a wrapping row: USDT settlement, stock visible, seller contact available.
QWidget *makeProductTrustPoints(QWidget *parent = nullptr);

// The wide layout's button; its caption is also its label for assistive technology.
class DesktopProductActionButton : public ProductActionButton
{
    Q_OBJECT

public:
    static constexpr int kMinHeight = 46;
    explicit DesktopProductActionButton(QWidget *parent = nullptr);
};

// The wide layout's action card: its heading, the edit button from the seller's management or the purchase
// (or subscribe) buttons with the contact button, then the trust badges.
class DesktopProductActionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopProductActionPanel(ProductActionInputs inputs, QWidget *parent = nullptr);

    void setBusy(bool isAddingToCart, bool isSubscribing, bool hasCreatorAccess);
    QWidget *control(const QString &key) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void pressAddToCart();

    ProductActionInputs m_inputs;
    QPointer<DesktopProductActionButton> m_addToCart;
    QPointer<DesktopProductActionButton> m_subscribe;
};

// The narrow layout's card under the summary: the trust badges and, from the seller's management, the edit
// button.
class MobileProductInlineActionPanel : public QWidget
{
    Q_OBJECT

public:
    MobileProductInlineActionPanel(bool isFromSellerManagement, std::function<void()> onEditProduct,
                                   QWidget *parent = nullptr);
};

// One published creator content: open (readable) or locked, its title, summary and kind.
class CreatorContentTile : public QWidget
{
    Q_OBJECT

public:
    CreatorContentTile(api::CreatorContentResponse content, bool hasAccess, std::function<void()> onTap,
                       QWidget *parent = nullptr);

    // Readable: the content says so, or, when it does not say yes, the viewer's subscription does.
    static bool isOpen(const api::CreatorContentResponse &content, bool hasAccess);
    static QString titleText(const api::CreatorContentResponse &content);
    static QString metaText(const api::CreatorContentResponse &content, bool hasAccess);

    bool open() const { return m_open; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_open;
};

// The creator content card of a creator product: heading with a refresh button, then the loading lines,
// the error, the contents or the empty text.
class CreatorContentPreviewSection : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QList<api::CreatorContentResponse> contents;
        bool isLoading = false;
        std::optional<QString> errorText;
        bool hasAccess = false;
        std::function<void()> onRefresh;
        std::function<void(const api::CreatorContentResponse &)> onOpen;
    };

    explicit CreatorContentPreviewSection(Inputs inputs, QWidget *parent = nullptr);

    // Shows new inputs in place.
    void setInputs(Inputs inputs);
    QToolButton *refreshButton() const { return m_refresh; }
    QList<CreatorContentTile *> tiles() const;

private:
    void showBody();

    Inputs m_inputs;
    QToolButton *m_refresh;
    QVBoxLayout *m_body;
    QPointer<QWidget> m_shown;
};

} // namespace porlu::features::product
