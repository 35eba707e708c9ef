#pragma once

#include "features/seller/presentation/product_form/product_form.h"

#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace porlu::core {
class ProgressSpinner;
}

namespace porlu::features::seller {

// The notice above an edited product's form while its newly picked images go up: a small spinner and
// "Uploading images...".
class UploadStatusBanner : public QFrame
{
    Q_OBJECT

public:
    explicit UploadStatusBanner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The full-width tonal button above a new product's form that fills the core fields.
class QuickFillButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QuickFillButton(std::function<void()> onQuickFill, QWidget *parent = nullptr);
};

// The placeholder cards while an edited product loads: a card with a title bar and an image block, then four
// with a title bar and two field bars, centred and at most 920 wide.
class SellerProductFormSkeleton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardCount = 5;
    explicit SellerProductFormSkeleton(QWidget *parent = nullptr);
};

// The page's scrolling body: the upload notice (edit, while uploading), the quick-fill button (create), the
// product form and a gap of 24, centred and at most 920 wide. It holds the form for the page's whole life.
class SellerProductFormBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 920;

    SellerProductFormBody(ProductFormServices services, bool isEditMode, std::function<void()> onQuickFill,
                          QWidget *parent = nullptr);

    ProductForm *form() const { return m_form; }
    QScrollArea *scrollView() const { return m_scroll; }
    UploadStatusBanner *uploadBanner() const { return m_banner; }
    QuickFillButton *quickFillButton() const { return m_quickFill; }
    void setUploadingImages(bool uploading);
    // The texts of the notice and the quick-fill button in the current language.
    void retranslate();

private:
    bool m_isEditMode;
    QScrollArea *m_scroll = nullptr;
    UploadStatusBanner *m_banner = nullptr;
    QuickFillButton *m_quickFill = nullptr;
    ProductForm *m_form = nullptr;
};

// The bar fixed below the form with its one submit button: "Publish product" for a new product, "Save product
// changes" for an edit; disabled with a spinner in place of its icon while a save or an upload runs, and while
// the page cannot save yet.
class SellerProductSubmitBar : public QFrame
{
    Q_OBJECT

public:
    struct State {
        bool hasFormData = false;
        bool canSave = true; // false: an edit whose product has not loaded
        bool isSubmitting = false;
        bool isUploadingImages = false;
        QString submitText;
        friend bool operator==(const State &, const State &) = default;
    };

    explicit SellerProductSubmitBar(std::function<void()> onSave, QWidget *parent = nullptr);

    void setState(State state);
    const State &state() const { return m_state; }
    QPushButton *button() const { return m_button; }
    core::ProgressSpinner *spinner() const { return m_spinner; }
    bool isBusy() const { return m_state.isSubmitting || m_state.isUploadingImages; }
    // What pressing the button does: the warning without a record, the wait notice while busy, else the save.
    void press();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    std::function<void()> m_onSave;
    State m_state;
    QPushButton *m_button = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
};

} // namespace porlu::features::seller
