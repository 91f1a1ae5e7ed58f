/*
 * Fills and paints the lists of owner-drawn combo boxes for layers, line types, arrows,
 * intersections and fonts. Filling gives the box its items and keeps what is needed to find an
 * item's source again: a number or record in the item data, or a table in item order. drawItem
 * looks that source up and draws nothing when it is gone. The layer and line type lists also
 * measure their widest name, which sets both the minimum width and the column where the pictures
 * or samples begin.
 */
#include "panels/combo_box_lists.h"

#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/colour_table.h"
#include "kernel_api/drawing/line_types.h"
#include "kernel_api/drawing/zr_document.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_icons.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QStyle>

#include <algorithm>

// Lets the shared pointer travel in a QVariant as item data. It has to stand at global scope,
// ahead of the functions that store and read it.
Q_DECLARE_METATYPE(std::shared_ptr<const FontRecord>)

namespace {

// Item i of the intersection list shows icon i, so the order here is the order in the list.
constexpr int kIntersectionIcons[] = {4399, 4391, 4392, 4393, 4394, 4395, 4396, 4397, 4398};
constexpr unsigned kSystemFontPicture = 11548, kOtherFontPicture = 4101;
constexpr int kDefaultFontIndent = 20;

// The layer pictures in the order they stand; the colour square stands after the first three.
struct LayerPicture {
    unsigned flag;
    unsigned bitmap;
};
constexpr LayerPicture kPicturesBeforeColour[] = {
    {DrawingLayer::Hidden, 4080}, {DrawingLayer::Locked, 4081}, {DrawingLayer::NotPrinted, 4082}};
constexpr LayerPicture kPicturesAfterColour[] = {{DrawingLayer::NoSnap, 11525},
                                                 {DrawingLayer::Background, 11526}};
constexpr unsigned kOwnWidthPicture = 11538;

// White pixels become transparent, so the row's background shows through; a null picture is passed
// on as it is.
QPixmap Masked(QPixmap picture) {
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(Qt::white));
    return picture;
}

void DrawText(QPainter& painter, const QRect& rect, const QString& text) {
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

int Widest(const QFontMetrics& metrics, const QStringList& names) {
    int widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    return widest;
}

} // namespace

void DrawCentredPicture(QPainter& painter, const QRect& rect, const QPixmap& picture, bool mirrored) {
    if (picture.isNull())
        return;
    const QPixmap shown = Masked(mirrored ? picture.transformed(QTransform().scale(-1, 1)) : picture);
    const QSize size = shown.deviceIndependentSize().toSize();
    const int x = rect.left() + (rect.width() - size.width()) / 2;
    // At least 2 pixels stay free above the picture: one of 16 in a row of 18 would start at 1 and
    // is moved to 2.
    const int y = rect.top() + std::max((rect.height() - size.height()) / 2, 2);
    painter.drawPixmap(x, y, shown);
}

// ---- layers

void CLayersComboBoxList::Refill(ZRDocument* document) {
    // Remembered even when the refill stops below, as DoPropExchange and Copy refill from it
    // later.
    m_document = document;
    ui::OwnerDrawComboBox* box = combo();
    // A closed document's address is never read; the list keeps its items and the width they
    // were painted with.
    if (!box || !ZRDocument::IsLive(document))
        return;
    m_layers.clear();
    QStringList names;
    for (int number : document->GetLayerOrder())
        if (const DrawingLayer* layer = document->GetLayer(number)) {
            // The layers are copied, so painting does not touch the document; a change to a layer
            // shows after the next refill.
            m_layers.push_back(*layer);
            names << layer->name;
        }
    box->clear();
    // The number in the item data is what ties an item to its layer when it is drawn.
    for (const DrawingLayer& layer : m_layers)
        box->addItem(layer.name, layer.number);
    SetMaxItemLength(Widest(fontMetrics(), names));
}

void CLayersComboBoxList::SetMaxItemLength(int width) {
    m_maxItemLength = width;
    // The 130 pixels are the room for the pictures to the right of the names.
    setMinimumWidth(m_maxItemLength + 130);
}

void CLayersComboBoxList::DoPropExchange(ui::PropExchange& exchange) {
    int width = m_maxItemLength;
    exchange.exchange(QStringLiteral("MaxItemLength"), width, 0);
    // Saving ends here. After loading, the refill replaces the stored width with a measured one if
    // the document is live; otherwise the stored width stays.
    if (!exchange.isLoading())
        return;
    SetMaxItemLength(std::max(width, 0));
    Refill(m_document);
}

void CLayersComboBoxList::Copy(const CLayersComboBoxList& other) {
    // What the other list shows stays drawable when its drawing has closed.
    m_layers = other.m_layers;
    SetMaxItemLength(other.m_maxItemLength);
    Refill(other.m_document);
}

void CLayersComboBoxList::drawItem(QPainter& painter, const QRect& rect, int item) const {
    const ui::OwnerDrawComboBox* box = combo();
    const QVariant number = box ? box->itemData(item) : QVariant();
    const auto layer = std::find_if(m_layers.begin(), m_layers.end(), [&](const DrawingLayer& l) {
        // An invalid variant would convert to 0 and could match a layer of that number, hence the
        // separate test.
        return number.isValid() && l.number == number.toInt();
    });
    if (layer == m_layers.end())
        return;
    DrawText(painter, rect.adjusted(2, 0, 0, 0), layer->name);
    // Pictures start 3 pixels after the name column: with names of 80 and pictures of 12 the first
    // three stand at 83, 98 and 113 from the left edge.
    int x = rect.left() + m_maxItemLength + 3;
    // A slot is one picture wide plus 3 pixels, kept when its flag leaves the picture out.
    const auto slot = [&](unsigned bitmap, bool shown) {
        const QPixmap picture = Masked(LoadResourceBitmap(bitmap));
        // A picture that fails to load still takes a slot, 12 pixels wide, so the later ones keep
        // their columns.
        const QSize size = picture.isNull() ? QSize(12, 12) : picture.deviceIndependentSize().toSize();
        if (shown && !picture.isNull())
            painter.drawPixmap(x, rect.top() + (rect.height() - size.height()) / 2, picture);
        x += size.width() + 3;
    };
    for (const LayerPicture& picture : kPicturesBeforeColour)
        slot(picture.bitmap, layer->flags & picture.flag);
    // Unlike the slots, the square takes room just when the layer has its own colour; without it
    // the following pictures move left into its place.
    if (layer->flags & DrawingLayer::OwnColour) {
        const QSize size =
            LoadResourceBitmap(kPicturesBeforeColour[0].bitmap).deviceIndependentSize().toSize();
        const QRect square(x, rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height());
        painter.fillRect(square, ColourOfValue(layer->colour));
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        x += size.width() + 3;
    }
    for (const LayerPicture& picture : kPicturesAfterColour)
        slot(picture.bitmap, layer->flags & picture.flag);
    slot(kOwnWidthPicture, layer->IsSetLineWidth());
}

// ---- line types

void CLineTypeComboBoxList::fillItems() {
    QStringList names;
    for (int i = 0; i < get_linetype_count(); ++i) {
        // The items carry no text, just their index in the line type table; the name is read from
        // the table when the item is drawn.
        combo()->addItem(QString(), i);
        names << linetype()[i].name;
    }
    m_maxItemLength = Widest(fontMetrics(), names);
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Name, scroll bar and sample side by side: a widest name of 100 and a scroll bar of 16 give
    // 362.
    setMinimumWidth(m_maxItemLength + scrollBar + 246);
}

void CLineTypeComboBoxList::drawItem(QPainter& painter, const QRect& rect, int item) const {
    const ui::OwnerDrawComboBox* box = combo();
    const int index = box ? box->itemData(item).toInt() : -1;
    if (index < 0 || index >= get_linetype_count())
        return; // the kernel's table no longer has it
    const LINETYPE& type = linetype()[index];
    DrawText(painter, QRect(rect.left() + 1, rect.top(), m_maxItemLength, rect.height()), type.name);
    // The sample starts clear of the widest name.
    const int left = rect.left() + 1 + m_maxItemLength + 18, right = rect.right() - 2;
    if (const CZRLinePattern* pattern = type.GetPattern())
        pattern->DrawPreview(painter, QRect(QPoint(left, rect.top() + 2), QPoint(right, rect.bottom() - 2)));
    else
        DrawBitMap(painter, index, left, right, rect.center().y());
}

// ---- arrows and intersections

void CArrowComboBoxList::SetLineEnd(int lineEnd) {
    m_lineEnd = lineEnd;
    // The line end decides at paint time whether the arrows are mirrored, so a repaint is enough
    // and the items stay.
    viewport()->update();
}

void CArrowComboBoxList::fillItems() {
    // Emptied first, so that filling again does not append a second set; the position in the
    // vector is both the item and the arrow type.
    m_bitmaps.clear();
    for (int type = 0; type < kArrowTypeCount; ++type) {
        m_bitmaps.push_back(GetArrowBitmapID(type));
        combo()->addItem(QString());
    }
}

void CArrowComboBoxList::drawItem(QPainter& painter, const QRect& rect, int item) const {
    // Line end 0 shows the arrows mirrored, any other value as they are stored.
    if (item >= 0 && item < int(m_bitmaps.size()))
        DrawCentredPicture(painter, rect, LoadResourceBitmap(unsigned(m_bitmaps[item])), m_lineEnd == 0);
}

void CIntersectionComboBoxList::fillItems() {
    m_icons.assign(std::begin(kIntersectionIcons), std::end(kIntersectionIcons));
    for (std::size_t i = 0; i < m_icons.size(); ++i)
        combo()->addItem(QString());
}

void CIntersectionComboBoxList::drawItem(QPainter& painter, const QRect& rect, int item) const {
    if (item >= 0 && item < int(m_icons.size()))
        DrawCentredPicture(painter, rect, LoadResourceIcon(unsigned(m_icons[item])).pixmap(16, 16), false);
}

// ---- fonts

void CFontComboBoxList::AddFont(const QString& text, FontRecord record) {
    InsertFont(combo()->count(), text, std::move(record));
}

void CFontComboBoxList::InsertFont(int item, const QString& text, FontRecord record) {
    // The item holds a shared pointer to a constant record, so copies of the item data share one
    // record that cannot be changed through them.
    combo()->insertItem(item, text,
                        QVariant::fromValue(std::make_shared<const FontRecord>(std::move(record))));
}

// Null without a box or for an item that carries no record. The pointer returned keeps the record
// alive even if the item is removed meanwhile.
std::shared_ptr<const FontRecord> CFontComboBoxList::Record(int item) const {
    const ui::OwnerDrawComboBox* box = combo();
    return box ? box->itemData(item).value<std::shared_ptr<const FontRecord>>() : nullptr;
}

void CFontComboBoxList::drawItem(QPainter& painter, const QRect& rect, int item) const {
    const std::shared_ptr<const FontRecord> record = Record(item);
    if (!record)
        return;
    QRect room = rect;
    // The default font is set in by 20 pixels: with a picture 16 wide, its picture starts at 20
    // and its name at 38.
    if (record->kind == FontRecord::kDefault)
        room.adjust(kDefaultFontIndent, 0, 0, 0);
    const QPixmap picture =
        LoadResourceBitmap(record->kind == FontRecord::kSystem ? kSystemFontPicture : kOtherFontPicture);
    int x = room.left();
    // When the picture is missing the name moves to the left edge of the room instead of leaving a
    // gap.
    if (!picture.isNull()) {
        DrawCentredPicture(painter, QRect(x, room.top(), picture.width(), room.height()), picture, false);
        x += picture.width() + 2;
    }
    DrawText(painter, QRect(x, room.top(), room.right() - x, room.height()), combo()->itemText(item));
}
