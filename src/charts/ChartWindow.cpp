/*
 * Draws one numeric column of a dataset's rows as a chart, in a window with a column chooser, a
 * save button and a print button. The constructor fills the chooser and calls setColumn, which
 * rebuilds every series and both axes from planChart's result: one line series per piece of each
 * named line, or a single scatter. addSeries records each series' points in m_points; textAt
 * searches them for the point nearest the pointer, and eventFilter shows that as the tooltip.
 * saveTo and printOn both render the chart view as it stands, at the view's size.
 */
#include "ChartWindow.h"

#include "ColumnCatalogue.h"
#include "ColumnNames.h"
#include "ResultCsv.h"
#include "Seams.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace statdesk {
namespace {

// Twelve colours that stay apart on white, one per line.
constexpr QRgb kLineColours[ChartPlan::kMostLines] = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e,
                                                      0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f,
                                                      0xbcbd22, 0x17becf, 0x000080, 0x808000};

constexpr qreal kMarkerSize = 7;
// How near, in pixels, the pointer must come to a point to show its tooltip.
constexpr double kTooltipReach = 8;

// Labels every season while they fit, then every 2nd, 5th or 10th.
int labelStep(double span) {
    // Example: 30 seasons gives 30 per label at step 1, then 15 at step 2, so step 2; 200 seasons
    // still gives 20 at step 10, so 20 is returned.
    for (int step : {1, 2, 5, 10})
        if (span / step <= 16)
            return step;
    return 20;
}

// What the chart draws, in words for a screen reader: every line's points, or the extent of a scatter.
QString chartSummary(const ChartPlan& plan, int decimals) {
    // The same decimals serve every value, so the summary reads like the value axis rather than
    // the raw doubles.
    const auto number = [decimals](double value) { return QString::number(value, 'f', decimals); };
    if (plan.lines) {
        QStringList lines;
        for (const ChartLine& line : plan.byName) {
            QStringList points;
            for (const std::vector<ChartPoint>& piece : line.pieces)
                for (const ChartPoint& point : piece)
                    points.append(seasonLabel(static_cast<int>(point.season)) + QLatin1Char(' ') +
                                  number(point.value));
            lines.append(line.name + QStringLiteral(": ") + points.join(QStringLiteral(", ")));
        }
        return lines.join(QStringLiteral("; "));
    }
    // An empty scatter has no extent to report, and minmax_element on it would return end
    // iterators that must not be read.
    if (plan.scatter.empty())
        return QStringLiteral("No points");
    const auto [earliest, latest] =
        std::minmax_element(plan.scatter.begin(), plan.scatter.end(),
                            [](const ChartPoint& a, const ChartPoint& b) { return a.season < b.season; });
    const auto [lowest, highest] =
        std::minmax_element(plan.scatter.begin(), plan.scatter.end(),
                            [](const ChartPoint& a, const ChartPoint& b) { return a.value < b.value; });
    return QStringLiteral("%1 points, seasons %2 to %3, values %4 to %5")
        .arg(plan.scatter.size())
        .arg(seasonLabel(static_cast<int>(earliest->season)), seasonLabel(static_cast<int>(latest->season)),
             number(lowest->value), number(highest->value));
}

} // namespace

ChartWindow::ChartWindow(DatasetKind kind, std::vector<ChartRow> rows, int column, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_family(datasetFamily(kind)), m_rows(std::move(rows)),
      m_columns(new QComboBox(this)), m_chart(new QChart()), m_view(new QChartView(m_chart, this)) {
    setObjectName(QStringLiteral("ChartWindow"));
    // Only numeric columns go in, so a combo index is not a column index; each item carries its
    // column as data, which the currentIndexChanged handler and setColumn's findData rely on.
    for (int c = 0; c < columnCount(m_family); ++c)
        if (isNumericColumn(m_family, c))
            m_columns->addItem(columnLongText(m_family, c), c);
    // The window sits in the main window, whose menu bar has the access keys A, B, I, L, O, R, S, W
    // and X; a key shared with it would take turns between a menu and a control here.
    m_columns->setObjectName(QStringLiteral("Columns"));
    auto* save = new QPushButton(QStringLiteral("Sa&ve as..."), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Column:"), this);
    label->setBuddy(m_columns);
    // The chart takes no keys: Tab goes along the bar above it, left to right.
    m_view->setFocusPolicy(Qt::NoFocus);
    setTabOrder(m_columns, save);
    setTabOrder(save, print);
    bar->addWidget(label);
    bar->addWidget(m_columns, 1);
    bar->addWidget(save);
    bar->addWidget(print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    m_view->setRenderHint(QPainter::Antialiasing);
    // Markers of a column chosen before left traces behind with partial repaints.
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The viewport gets the filter because it is the widget that receives the tooltip requests
    // answered in eventFilter.
    m_view->viewport()->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, &ChartWindow::save);
    connect(print, &QPushButton::clicked, this, &ChartWindow::print);
    // Choosing an entry maps its index back to the column through the item data before rebuilding.
    connect(m_columns, &QComboBox::currentIndexChanged, this,
            [this](int index) { setColumn(m_columns->itemData(index).toInt()); });
    resize(760, 480);
    // Builds the first chart; a column that is not numeric returns early and leaves the chart
    // empty.
    setColumn(column);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::setColumn(int column) {
    if (!isNumericColumn(m_family, column))
        return;
    // A second choice of the shown column does nothing, but the constructor's first call finds no
    // series yet and so always builds.
    if (column == m_column && !m_chart->series().isEmpty())
        return;
    m_column = column;
    {
        // Blocks currentIndexChanged, which would otherwise call setColumn again from within
        // itself.
        const QSignalBlocker quiet(m_columns);
        m_columns->setCurrentIndex(m_columns->findData(column));
    }
    // Old series and axes go first, and m_points is cleared with them, so textAt never looks up
    // points of series already removed.
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    m_points.clear();
    const QString name = columnLongText(m_family, column);
    setWindowTitle(QStringLiteral("Chart: %1 - %2").arg(name, datasetCaption(m_kind)));
    m_chart->setTitle(name);

    const ChartPlan plan = planChart(m_rows, column);
    if (plan.lines) {
        for (size_t i = 0; i < plan.byName.size(); ++i) {
            const QColor colour(kLineColours[i % ChartPlan::kMostLines]);
            bool first = true;
            for (const std::vector<ChartPoint>& piece : plan.byName[i].pieces) {
                auto* series = new QLineSeries;
                series->setName(plan.byName[i].name);
                series->setColor(colour);
                series->setPointsVisible(true);
                series->setMarkerSize(kMarkerSize);
                addSeries(series, piece);
                // One legend entry per name, however many pieces its line has.
                if (!first)
                    for (QLegendMarker* marker : m_chart->legend()->markers(series))
                        marker->setVisible(false);
                first = false;
            }
        }
    } else {
        auto* series = new QScatterSeries;
        series->setName(QStringLiteral("%1 rows").arg(plan.scatter.size()));
        series->setMarkerSize(kMarkerSize);
        addSeries(series, plan.scatter);
    }
    m_chart->legend()->setVisible(plan.lines);

    // Start at the opposite extremes so the first point sets all four bounds.
    double first = std::numeric_limits<double>::max();
    double last = std::numeric_limits<double>::lowest();
    double low = first;
    double high = last;
    for (const auto& points : std::as_const(m_points)) {
        for (const ChartPoint& point : points) {
            first = std::min(first, point.season);
            last = std::max(last, point.season);
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    }
    // No points at all leaves first above last; the fallback gives a season axis at 0 and a value
    // range of 0 to 1.
    if (first > last) {
        first = last = 0;
        low = 0;
        high = 1;
    }
    setSeasonAxis(first, last);
    auto* values = new QValueAxis;
    values->setTitleText(columnTitle(m_family, column));
    const CellFormat& format = columnInfo(m_family, column).data;
    // An integer column gets "%.0f"; others keep their decimals capped at 3, so 4 decimals become
    // "%.3f".
    values->setLabelFormat(
        QStringLiteral("%.%1f").arg(format.kind == CellKind::Int ? 0 : std::min<int>(format.decimals, 3)));
    // The margin is 5% of the spread: values 10 to 30 give 1 and a range 0 to 31; values -4 to 16
    // give -5 to 17; equal values use 1.
    const double margin = high > low ? (high - low) * 0.05 : 1;
    // Counts and averages start at 0; only a column with negative values reaches below it.
    values->setRange(low >= 0 ? 0.0 : low - margin, high + margin);
    values->applyNiceNumbers();
    m_chart->addAxis(values, Qt::AlignLeft);
    // Every series is attached to both axes after they are added; without this the points would
    // not be placed on the chart's scales.
    for (QAbstractSeries* series : m_chart->series())
        for (QAbstractAxis* axis : m_chart->axes())
            series->attachAxis(axis);
    m_view->setAccessibleName(name);
    // Unlike the axis labels, the spoken summary keeps the column's full decimals.
    m_view->setAccessibleDescription(chartSummary(plan, format.kind == CellKind::Int ? 0 : format.decimals));
}

// The points come by value so they can be moved into m_points once appended to the series.
void ChartWindow::addSeries(QXYSeries* series, std::vector<ChartPoint> points) {
    for (const ChartPoint& point : points)
        series->append(point.season, point.value);
    m_points.insert(series, std::move(points));
    m_chart->addSeries(series);
}

void ChartWindow::setSeasonAxis(double first, double last) {
    auto* seasons = new QCategoryAxis;
    seasons->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    seasons->setTitleText(QStringLiteral("Season"));
    // Example: seasons 1995 to 2024 span 30, so step 2; from is 1994, which is below first and
    // skipped, leaving labels 1996, 1998 up to 2024.
    const int step = labelStep(last - first + 1);
    const int from = static_cast<int>(std::floor(first / step)) * step;
    for (int season = from; season <= static_cast<int>(last); season += step)
        if (season >= first)
            seasons->append(seasonLabel(season), season);
    // Half a season of room each side keeps the first and last markers off the plot's edges.
    seasons->setRange(first - 0.5, last + 0.5);
    m_chart->addAxis(seasons, Qt::AlignBottom);
}

QString ChartWindow::textAt(const QPoint& position) const {
    // The pointer goes from viewport to scene to chart coordinates, the same space mapToPosition
    // gives for each point, so distances are in pixels.
    const QPointF pointer = m_chart->mapFromScene(m_view->mapToScene(position));
    const ChartPoint* nearest = nullptr;
    // Only points within the reach count; with <= a later point at equal distance wins.
    double distance = kTooltipReach;
    for (auto it = m_points.cbegin(); it != m_points.cend(); ++it) {
        auto* series = const_cast<QXYSeries*>(it.key());
        for (const ChartPoint& point : it.value()) {
            const QPointF drawn = m_chart->mapToPosition(QPointF(point.season, point.value), series);
            const double apart = std::hypot(drawn.x() - pointer.x(), drawn.y() - pointer.y());
            if (apart <= distance) {
                distance = apart;
                nearest = &point;
            }
        }
    }
    if (!nearest)
        return {};
    // Each point keeps the index of the row it came from, which supplies the name and teams.
    const ChartRow& row = m_rows[static_cast<size_t>(nearest->row)];
    const CellFormat& format = columnInfo(m_family, m_column).data;
    const int decimals = format.kind == CellKind::Int ? 0 : format.decimals;
    // A season played for several teams is one point: the tip names them all.
    const QString season = row.teams.isEmpty()
                               ? seasonLabel(row.season)
                               : QStringLiteral("%1, %2").arg(seasonLabel(row.season), row.teams);
    return QStringLiteral("%1\n%2\n%3: %4")
        .arg(row.name, season, columnTitle(m_family, m_column),
             QString::number(nearest->value, 'f', decimals));
}

// The scene answers a tooltip request itself and would hide ours: the points' tips are given here.
bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
    // Anything else, or any other watched object, takes the normal path.
    if (watched != m_view->viewport() || event->type() != QEvent::ToolTip)
        return QWidget::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = textAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, m_view->viewport());
    // Returning true keeps the scene from handling the request after us.
    return true;
}

QString ChartWindow::saveTo(const QString& path) {
    // The view's size is used so the file matches what is on screen.
    const QSize size = m_view->size();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    // Only a .svg suffix, in any case, gives a drawing; every other name is written as PNG.
    if (QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0) {
        // The SVG goes to a buffer first and reaches the file in one write.
        QBuffer drawing;
        QSvgGenerator svg;
        svg.setOutputDevice(&drawing);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(m_chart->title());
        QPainter painter(&svg);
        m_view->render(&painter);
        painter.end();
        file.write(drawing.data());
    } else {
        QImage image(size, QImage::Format_ARGB32);
        // A new image's pixels are not set, so white gives a background rather than garbage or
        // transparency.
        image.fill(Qt::white);
        QPainter painter(&image);
        m_view->render(&painter);
        painter.end();
        if (!image.save(&file, "PNG"))
            return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    }
    // QSaveFile replaces the target only on commit; an earlier return leaves any existing file as
    // it was.
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return {};
}

void ChartWindow::printOn(QPrinter& printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = m_view->size();
    // Example: a 760 by 480 view on a 4000 by 3000 page scales to 4000 by about 2526; the window
    // set to the view's rect maps its coordinates onto that.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(m_view->rect());
    m_view->render(&painter);
}

void ChartWindow::save() {
    const QString path = seams::fileChooser().saveFileName(
        this, QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), QStringLiteral("png"),
        exportFileName(m_kind, seams::clock().now().date(), QStringLiteral("png")));
    if (path.isEmpty())
        return;
    const QString error = saveTo(path);
    if (!error.isEmpty())
        seams::presenter().showMessage(QStringLiteral("Error"), error);
}

void ChartWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

} // namespace statdesk
