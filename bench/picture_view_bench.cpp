// Repainting a large picture in its view: an 8000 x 6000 picture shown in a 1600 x 1000 window,
// scrolled to its middle, at zoom 1 and zoom 8 (one frame each iteration, as a scroll step paints).
#include "library/dib_doc.h"
#include "library/image_view.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The picture is read once from a file, as a document reads it.
CDibDoc& LargePicture() {
    static CDibDoc* document = [] {
        QTemporaryDir dir;
        QImage picture(8000, 6000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
        }
        const QString path = dir.filePath("large.bmp");
        picture.save(path);
        auto* read = new CDibDoc;
        read->OnOpenDocument(path);
        return read;
    }();
    return *document;
}

void RepaintScrolled(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    CDibDoc& picture = LargePicture();
    if (!picture.HasImage()) {
        state.SkipWithError(("the picture did not read: " + picture.OpenError().toStdString()).c_str());
        return;
    }
    CImageView view(&picture);
    const QSize client(1600, 1000);
    QImage window(client, QImage::Format_RGB32);
    PictureViewState shown;
    shown.zoom = zoom;
    const QSize scaled = ScaledPictureSize(picture.GetPictureSize(), zoom);
    shown.offsetX = -(scaled.width() - client.width()) / 2;
    shown.offsetY = -(scaled.height() - client.height()) / 2;
    int step = 0;
    for (auto _ : state) {
        PictureViewState frame = shown;
        frame.offsetX -= (step++ % 10) * 16; // one scroll line further each time, and back
        QPainter painter(&window);
        view.OnDraw(painter, client, frame);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetLabel("zoom " + std::to_string(state.range(0)));
}
BENCHMARK(RepaintScrolled)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
