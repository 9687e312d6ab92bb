// The preview picture: the model-space panel on the left; the title block, the legend
// and, when the script draws there, the paper-space panel on the right.
#include "preview/PreviewSvg.h"

#include <algorithm>
#include <cstring>

#include "preview/PictureParts.h"
#include "preview/PictureScene.h"
#include "preview/SvgPainter.h"
#include "preview/SvgText.h"
#include "scripts/OutputFrame.h"

namespace {

constexpr double kPictureWidth = 1280;
constexpr double kGap = 10;
constexpr double kModelWidth = 900, kModelMinHeight = 240, kModelMaxHeight = 1400;
// The side column starts at 10 + 900 + 20 = 930 and is 1280 - 930 - 10 = 340 wide, which leaves
// the same gap at the right edge as at the left.
constexpr double kSideX = kGap + kModelWidth + 20, kSideWidth = kPictureWidth - kSideX - kGap;
constexpr double kPaperMinHeight = 120, kPaperMaxHeight = 500;

// The rules that do not depend on the script. The j classes turn the horizontal half of a
// justification into a text anchor: TL, ML, BL and L start at the point, TR, MR, BR and R end
// there.
constexpr std::string_view kFixedCss =
    "text{stroke:none}\r\n"
    ".ms text,.ps text{font-family:\"DejaVu Sans Mono\",Consolas,\"Courier New\",monospace}\r\n"
    ".lg text,.ph{font-family:\"DejaVu "
    "Sans\",Verdana,Arial,sans-serif;font-size:12px;fill:#222}\r\n"
    ".lg .tt{font-size:15px;font-weight:bold}\r\n"
    ".lg .hd,.ph{font-weight:bold}\r\n"
    ".lg .bad{fill:#b00020}\r\n"
    ".lg .code{font-family:\"DejaVu Sans Mono\",Consolas,monospace;font-size:11px}\r\n"
    ".jTL,.jML,.jBL,.jL{text-anchor:start}\r\n"
    ".jTC,.jMC,.jBC,.jC,.jM{text-anchor:middle}\r\n"
    ".jTR,.jMR,.jBR,.jR{text-anchor:end}\r\n"
    "line,polyline,.frame{fill:none}\r\n"
    ".frame{stroke:#888;stroke-width:1px}\r\n"
    ".lgu{stroke:#a8a8a8;stroke-width:1px}\r\n"
    ".lgh{fill:#e4e4e4;stroke:#888;stroke-width:1px}\r\n"
    ".lga{fill:#dceed5;stroke:#4f8a3c;stroke-width:1px}\r\n"
    ".lgw{stroke:#d6007a;fill:#fff;stroke-width:1.5px}\r\n";

// `painter` must have gone over the panels before this call, since it adds the rules for the
// classes it gathered there. `paperPanel` is null when nothing is drawn in paper space.
void AppendCss(std::string& out, const TPanel& modelPanel, const TPanel* paperPanel,
               const TSvgPainter& painter) {
    out += "<style>\r\n";
    out += kFixedCss;
    AppendPanelCss(out, modelPanel);
    if (paperPanel) AppendPanelCss(out, *paperPanel);
    painter.AppendCss(out);
    out += "</style>\r\n";
}

} // namespace

// Counts the line ends, then adds one for a last line that has none: two lines with one line end
// between them give 1 + 1 = 2, one ended line gives 1, and an empty script gives 0.
std::uint64_t ScriptLineCount(std::string_view scriptText) {
    std::uint64_t ends = 0;
    for (const char *at = scriptText.data(), *const end = at + scriptText.size();; ++ends) {
        const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!newline) break;
        at = static_cast<const char*>(newline) + 1;
    }
    return ends + (scriptText.empty() || scriptText.back() == '\n' ? 0 : 1);
}

std::string PictureTooLargeMessage(std::uint64_t lines) {
    // A saturated count stands for that number or more, so the exact figure is not known and the
    // message says "more than" one less.
    const std::string count =
        lines == SaturatedCount ? "more than " + std::to_string(lines - 1) : std::to_string(lines);
    return "The script is too large to draw (" + count + " lines; at most " +
           std::to_string(MaxPictureScriptLines) + ")";
}

TRequest::TLineLimit PictureRequestLimit() {
    return {MaxPictureScriptLines, PictureTooLargeMessage};
}

std::string PreviewSvg(std::string_view scriptText, const TPreviewOptions& options) {
    const std::shared_ptr<const TPictureScene> scene =
        BuildPictureSceneOver(scriptText, options, nullptr);
    // The length of the text is passed on because it sets how much room the SVG buffer starts
    // with.
    return PreviewSvg(*scene, scriptText.size());
}

std::string PreviewSvg(const TPictureScene& scene) {
    return PreviewSvg(scene, scene.script.size());
}

namespace {

// The picture of `scene` into `out`; with a sink, `out` goes there in blocks as it grows
// and ends empty.
void WriteSvg(const TPictureScene& scene, std::string& out, TOutputSink* sink) {
    const TScriptModel& model = scene.model;
    const TCellCoverage& coverage = scene.coverage;
    const TPreviewOptions& options = scene.options;

    const TBox gridBox = GridBox(options.grid);
    const TPanel modelPanel =
        FitDrawingPanel(TSpace::Model, "ms", model, options.grid, kGap, kGap, kModelWidth,
                        kModelMinHeight, kModelMaxHeight, AreaBox(options.area.get()));

    // The legend is built in a string of its own: its height decides where the paper panel goes
    // and how high the picture is, and both must be known before the svg element is opened.
    std::string legend;
    const double legendHeight =
        AppendLegend(legend, kSideX, kGap, kSideWidth, model, options, coverage,
                     gridBox.Empty() ? DrawnBox(model, TSpace::Model) : gridBox, !gridBox.Empty());
    double sideBottom = kGap + legendHeight;

    std::optional<TPanel> paperPanel;
    if (!DrawnBox(model, TSpace::Paper).Empty()) {
        // The panel goes 24 units below the legend, which leaves room for the "Paper space"
        // heading written 8 units above the panel.
        paperPanel = FitDrawingPanel(TSpace::Paper, "ps", model, options.grid, kSideX,
                                     sideBottom + 24, kSideWidth, kPaperMinHeight, kPaperMaxHeight);
        sideBottom = paperPanel->y + paperPanel->height;
    }
    // The picture is as high as the taller of its two columns, plus the gap at the bottom.
    const double height = std::max(modelPanel.y + modelPanel.height, sideBottom) + kGap;

    // The classes of the painter's texts go into the style sheet before the drawing: a
    // first pass over the panels works them out.
    TSvgPainter first(nullptr);
    DrawPanelItems(modelPanel, scene, first);
    if (paperPanel) DrawPanelItems(*paperPanel, scene, first);

    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\"";
    AppendNumberAttribute(out, "width", kPictureWidth);
    AppendNumberAttribute(out, "height", height);
    out += " viewBox=\"0 0 ";
    AppendNumber(out, kPictureWidth);
    out += ' ';
    AppendNumber(out, height);
    out += "\">\r\n<title>Morvelin preview: ";
    AppendXmlText(out, options.title);
    out += " [";
    AppendXmlText(out, options.section);
    out += "]</title>\r\n";
    AppendCss(out, modelPanel, paperPanel ? &*paperPanel : nullptr, first);
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\r\n";
    TSvgPainter painter(&out, sink);
    // The drawing pass takes over the classes of the first pass, because the style sheet written
    // above was made from those. Both passes must therefore go over the same panels.
    painter.UseClassesOf(first);
    AppendPanel(out, modelPanel, scene, painter);
    out += legend;
    if (paperPanel) {
        out += "<text class=\"ph\"";
        AppendNumberAttribute(out, "x", kSideX);
        AppendNumberAttribute(out, "y", paperPanel->y - 8);
        out += ">Paper space</text>\r\n";
        AppendPanel(out, *paperPanel, scene, painter);
    }
    out += "</svg>\r\n";
    // Hands over what has gathered in `out` since the last block, the closing tag included;
    // without this the sink would get a picture cut short.
    if (sink) {
        sink->Write(out);
        out.clear();
    }
}

} // namespace

std::string PreviewSvg(const TPictureScene& scene, std::size_t scriptBytes) {
    std::string out;
    // Starts at about twice the script plus a fixed part, so that a large picture is built with
    // few or no moves of the buffer.
    out.reserve(scriptBytes * 2 + 65536);
    WriteSvg(scene, out, nullptr);
    return out;
}

void WritePreviewSvg(const TPictureScene& scene, TOutputSink& sink) {
    std::string out;
    // With a sink the buffer is emptied as it grows, so its room follows the block size and not
    // the size of the script.
    out.reserve(OutputBlockBytes + 65536);
    WriteSvg(scene, out, &sink);
}
