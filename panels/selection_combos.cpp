#include "panels/selection_combos.h"

#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/colour_table.h"
#include "kernel_api/drawing/line_types.h"
#include "kernel_api/drawing/zr_document.h"
#include "kernel_api/messages.h"
#include "panels/sys_panel_ids.h"
#include "platform/ui/owner_draw_combo.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr unsigned kHatchTypeMessages[] = {3767, 3768, 3769, 3770};
constexpr int kIntersectionIcons[] = {4399, 4391, 4392, 4393, 4394, 4395, 4396, 4397, 4398};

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
    const int y = rect.top() + std::max((rect.height() - size.height()) / 2, 2);
    painter.drawPixmap(x, y, shown);
}

// ---- the base

CIndexComboBox::CIndexComboBox(ui::CommandBar* parent, unsigned id, int width, QStringList items)
    : ui::ComboBoxControl(parent, id, width, false, new ui::OwnerDrawComboBox) {
    comboBox()->addItems(items);
    comboBox()->setCurrentIndex(-1);
}

ui::OwnerDrawComboBox* CIndexComboBox::list() const {
    return static_cast<ui::OwnerDrawComboBox*>(comboBox());
}

void CIndexComboBox::Reset() {
    m_value = -1;
    comboBox()->setCurrentIndex(-1);
}

bool CIndexComboBox::SetData(ZRDocument*, const PanelData& data) {
    const int* value = std::get_if<int>(&data);
    if (!value)
        return false;
    Select(*value);
    return true;
}

void CIndexComboBox::Select(int value) {
    const int index = comboBox()->findData(value);
    if (index < 0 && (value < 0 || value >= comboBox()->count()))
        return; // no such entry: nothing selected, the value stays
    comboBox()->setCurrentIndex(index >= 0 ? index : value);
    m_value = value;
}

void CIndexComboBox::onSelectionChanged() {
    const int index = comboBox()->currentIndex();
    const QVariant data = comboBox()->itemData(index);
    m_value = data.isValid() ? data.toInt() : index;
    onExecute();
}

// ---- layers

CLayersComboBox::CLayersComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlLayers, 140, {}) {
    list()->setItemPainter([this](QPainter& p, const QRect& r, int item) { PaintItem(p, r, item); });
}

bool CLayersComboBox::SetData(ZRDocument* document, const PanelData& data) {
    const int* number = std::get_if<int>(&data);
    if (!number)
        return false;
    Refill(document);
    const int index = comboBox()->findData(*number);
    comboBox()->setCurrentIndex(index);
    if (index >= 0)
        m_value = *number;
    return true;
}

void CLayersComboBox::Refill(ZRDocument* document) {
    m_maxItemLength = 0;
    if (!document)
        return; // the list keeps what it shows
    m_layers.clear();
    for (int number : document->GetLayerOrder())
        if (const DrawingLayer* layer = document->GetLayer(number))
            m_layers.push_back(*layer);
    comboBox()->clear();
    for (const DrawingLayer& layer : m_layers)
        comboBox()->addItem(layer.name, layer.number);
    Measure();
}

void CLayersComboBox::Measure() {
    QStringList names;
    for (const DrawingLayer& layer : m_layers)
        names << layer.name;
    m_maxItemLength = Widest(comboBox()->fontMetrics(), names);
    comboBox()->view()->setMinimumWidth(m_maxItemLength + 130);
}

void CLayersComboBox::DoPropExchange(ui::PropExchange& exchange) {
    exchange.exchange(QStringLiteral("MaxItemLength"), m_maxItemLength, 0);
    if (exchange.isLoading() && !m_layers.empty())
        Measure();
}

void CLayersComboBox::PaintItem(QPainter& painter, const QRect& rect, int item) const {
    const QVariant number = comboBox()->itemData(item);
    const auto layer = std::find_if(m_layers.begin(), m_layers.end(), [&](const DrawingLayer& l) {
        return number.isValid() && l.number == number.toInt();
    });
    if (layer == m_layers.end())
        return;
    DrawText(painter, rect.adjusted(2, 0, 0, 0), layer->name);
    int x = rect.left() + m_maxItemLength + 3;
    const auto slot = [&](unsigned bitmap, bool shown) {
        const QPixmap picture = Masked(LoadResourceBitmap(bitmap));
        const QSize size = picture.isNull() ? QSize(12, 12) : picture.deviceIndependentSize().toSize();
        if (shown && !picture.isNull())
            painter.drawPixmap(x, rect.top() + (rect.height() - size.height()) / 2, picture);
        x += size.width() + 3;
        return size;
    };
    for (const LayerPicture& picture : kPicturesBeforeColour)
        slot(picture.bitmap, layer->flags & picture.flag);
    if (layer->flags & DrawingLayer::OwnColour) {
        const QSize size =
            Masked(LoadResourceBitmap(kPicturesBeforeColour[0].bitmap)).deviceIndependentSize().toSize();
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

CLineTypeComboBox::CLineTypeComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlLineType, 240, {}) {
    QStringList names;
    for (int i = 0; i < get_linetype_count(); ++i) {
        comboBox()->addItem(QString(), i);
        names << linetype()[i].name;
    }
    comboBox()->setCurrentIndex(-1);
    m_maxItemLength = Widest(comboBox()->fontMetrics(), names);
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    comboBox()->view()->setMinimumWidth(m_maxItemLength + scrollBar + 246);
    list()->setItemPainter([this](QPainter& p, const QRect& r, int item) { PaintItem(p, r, item); });
}

bool CLineTypeComboBox::SetData(ZRDocument*, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    m_value = FindLineType(*name);
    comboBox()->setCurrentIndex(m_value);
    return true;
}

void CLineTypeComboBox::PaintItem(QPainter& painter, const QRect& rect, int item) const {
    const int index = comboBox()->itemData(item).toInt();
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

// ---- arrows, intersections, hatches

CArrowComboBox::CArrowComboBox(ui::CommandBar* parent, unsigned id, int lineEnd)
    : CIndexComboBox(parent, id, 50, {}), m_lineEnd(lineEnd) {
    for (int type = 0; type < kArrowTypeCount; ++type) {
        m_bitmaps.push_back(GetArrowBitmapID(type));
        comboBox()->addItem(QString());
    }
    comboBox()->setCurrentIndex(-1);
    list()->setItemPainter([this](QPainter& p, const QRect& r, int item) {
        if (item >= 0 && item < int(m_bitmaps.size()))
            DrawCentredPicture(p, r, LoadResourceBitmap(unsigned(m_bitmaps[item])), m_lineEnd == 0);
    });
}

CIntersectionComboBox::CIntersectionComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlIntersection, 60, {}),
      m_icons(std::begin(kIntersectionIcons), std::end(kIntersectionIcons)) {
    for (std::size_t i = 0; i < m_icons.size(); ++i)
        comboBox()->addItem(QString());
    comboBox()->setCurrentIndex(-1);
    list()->setItemPainter([this](QPainter& p, const QRect& r, int item) {
        if (item >= 0 && item < int(m_icons.size()))
            DrawCentredPicture(p, r, LoadResourceIcon(unsigned(m_icons[item])).pixmap(16, 16), false);
    });
}

CHatchTypeComboBox::CHatchTypeComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlHatchType, 0, {}) {
    for (unsigned message : kHatchTypeMessages)
        comboBox()->addItem(ZRGetMessage(message));
    comboBox()->setCurrentIndex(-1);
}

CHatchPatternComboBox::CHatchPatternComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlHatchPattern, 0, get_patterns()) {}
