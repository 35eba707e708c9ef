#pragma once

#include "features/product_import/domain/template.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QVBoxLayout;

namespace porlu::features::product_import {

// The side panel of the desktop import: the converter for the next file (the built-in one or a saved
// template), the templates' menus, and once products are loaded the USDT conversion settings. It holds no
// state: the opener gives the selection, the templates, the two fields' texts and every action.
class PcTemplateSelectorDrawer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 400;
    static inline const QString kBuiltInConverter = QStringLiteral("costco");

    struct Inputs {
        // "costco" or the id of the selected template.
        QString selectedConverter = kBuiltInConverter;
        QList<Template> templates;
        // The opener's fields: their texts, and what an edit of them tells it.
        QString exchangeRate = QStringLiteral("31.0");
        QString profitMargin = QStringLiteral("0.0");
        std::function<void(const QString &)> exchangeRateEdited;
        std::function<void(const QString &)> profitMarginEdited;
        QString sourceCurrency = QStringLiteral("TWD");
        bool hasProducts = false;
        std::function<void()> useBuiltInConverter;
        std::function<void(const Template &)> useTemplate;
        std::function<void()> newTemplate;
        std::function<void(const Template &)> edit;
        std::function<void(const Template &)> test;
        std::function<void(const Template &)> exportTemplate;
        std::function<void(const Template &)> remove;
        std::function<void()> convertToUsdt;
    };

    explicit PcTemplateSelectorDrawer(Inputs inputs, QWidget *parent = nullptr);

    // Slides the drawer in from the trailing edge of the window of `context`, over a scrim; a click on the
    // scrim or Escape closes it.
    static PcTemplateSelectorDrawer *open(QWidget *context, Inputs inputs);

    // Builds the content again from new inputs (after the opener's state changed).
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }

    // Slides out and goes; later calls do nothing.
    void closeDrawer();
    bool isClosing() const { return m_closing; }

Q_SIGNALS:
    void closed();

private:
    void rebuild();
    QWidget *buildHeader();
    QWidget *buildTemplateSection();
    QWidget *buildSettingsSection();

    Inputs m_inputs;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_overlay;
    QVariantAnimation *m_slide = nullptr;
    bool m_closing = false;

    friend class TemplateDrawerOverlay;
};

} // namespace porlu::features::product_import
