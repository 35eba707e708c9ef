#pragma once

// The seller's product form as its tests open it: over an in-memory preference store, a scripted image picker,
// a position source and geocoders of the test's own, with every report, image change and category choice the
// form makes recorded in order.

#include "fake_position_source.h"
#include "image_picker_twin.h"
#include "wire_fixtures.h"

#include "features/seller/presentation/product_form/product_form.h"

#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"

#include "porlu/api/json.h"
#include "porlu/api/model/product.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace porlu::test {

// One report of the form, as the host received it.
struct ProductFormReport {
    api::ProductCreateParam record;
    std::optional<features::seller::PickedImageFiles> webImageFiles;
    features::seller::DeletedImageUrls deletedImageUrls;

    api::Json json() const { return record.toJson(); }
};

class ProductFormRig
{
public:
    core::MemoryKeyValueStore store;
    FakePositionSource positions;
    core::NoForwardGeocoder forward;
    core::NoReverseGeocoder reverse;
    ScriptedImagePicker picker;
    QTemporaryDir dir;
    std::unique_ptr<features::seller::ProductForm> form;
    QList<ProductFormReport> reports;
    QList<std::optional<features::seller::PickedImageFiles>> imageChanges;
    QList<api::ProductCategoryEnum> chosenCategories;

    explicit ProductFormRig(const QHash<QString, QString> &saved = {})
        : store(saved)
    {}

    features::seller::ProductForm *open(std::optional<api::Product> product = std::nullopt, int width = 900,
                                        bool show = true)
    {
        form = std::make_unique<features::seller::ProductForm>(
            features::seller::ProductFormServices{
                .preferences = store,
                .positions = positions,
                .forwardGeocoder = forward,
                .reverseGeocoder = reverse,
                .imagePicker = &picker,
                .tileUrlTemplate = QString(),
                .tileCacheDirectory = dir.path(),
            },
            std::move(product));
        QObject::connect(form.get(), &features::seller::ProductForm::onChanged, form.get(),
                         [this](const api::ProductCreateParam &record,
                                const std::optional<features::seller::PickedImageFiles> &files,
                                const features::seller::DeletedImageUrls &deleted) {
                             reports.append({record, files, deleted});
                         });
        QObject::connect(
            form.get(), &features::seller::ProductForm::onImageChanged, form.get(),
            [this](const std::optional<features::seller::PickedImageFiles> &files) { imageChanges.append(files); });
        QObject::connect(form.get(), &features::seller::ProductForm::categoryChosen, form.get(),
                         [this](api::ProductCategoryEnum category) { chosenCategories.append(category); });
        form->resize(width, 2400);
        if (show) {
            form->show();
            if (!QTest::qWaitForWindowExposed(form.get()))
                return nullptr;
        }
        return form.get();
    }

    template<class W>
    W *find(const QString &name) const
    {
        return form ? form->findChild<W *>(name) : nullptr;
    }

    const ProductFormReport &last() const { return reports.last(); }

    // A picture file of that size, drawn in one colour.
    QString picture(const QString &name, QSize size = QSize(40, 40), QColor colour = QColor(200, 90, 40)) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }
};

// A product of the seller as the server sends it, with the keys given over the plain product.
inline api::Product sellerProduct(WireKeys keys, qint64 id = 5001)
{
    return ProductWire(id).with(keys).record();
}

} // namespace porlu::test
