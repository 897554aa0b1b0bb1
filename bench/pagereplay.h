#pragma once

// The floor the sheet benchmarks measure against: pages reduced beforehand to plain lines and
// texts in tenths of a millimetre, replayed straight into a QPdfWriter.

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPointF>
#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

struct ReplayText {
    QPointF at; // baseline, in tenths of a millimetre
    QString text;
    int font; // index into the faces the pages were recorded with
    QColor colour = Qt::black;
};

struct ReplayPage {
    std::vector<QLineF> lines;
    std::vector<ReplayText> texts;
};

inline void replayPages(QPainter& painter, QPdfWriter& writer, const std::vector<ReplayPage>& pages,
    const std::vector<QFont>& fonts)
{
    constexpr qreal tenthsPerInch = 254;
    constexpr qreal lineWidth = 3.7;
    const qreal scale = writer.logicalDpiX() / tenthsPerInch;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, lineWidth));
        painter.drawLines(pages[p].lines.data(), static_cast<int>(pages[p].lines.size()));
        for (const ReplayText& t : pages[p].texts) {
            painter.setPen(t.colour);
            painter.setFont(fonts[static_cast<std::size_t>(t.font)]);
            painter.drawText(t.at, t.text);
        }
        painter.restore();
    }
}

// Runs one benchmark loop: each time, a fresh A4 PDF in memory, painted by `paint`.
template <typename Paint> void writeEachTime(benchmark::State& state, Paint paint)
{
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        paint(painter, writer);
        painter.end();
        benchmark::DoNotOptimize(out.data().size());
    }
}

} // namespace bench
