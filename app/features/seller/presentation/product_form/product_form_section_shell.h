#pragma once

#include <QString>
#include <QWidget>

namespace porlu::features::seller {

// The frame of a block of the product form: an icon in a small rounded box, the title (bold) above the
// description (small, muted), then the block. Read by assistive technology as "title，description".
class ProductFormSectionShell : public QWidget
{
    Q_OBJECT

public:
    ProductFormSectionShell(const QString &objectName, const QString &title, const QString &description,
                            const QString &icon, QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
};

} // namespace porlu::features::seller
