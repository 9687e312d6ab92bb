// A drawing panel of the preview: one space of the drawing in a nested <svg> whose
// viewBox is in drawing units, y negated, drawn through the live picture's drawing with
// every item as it is (the reader of the SVG zooms).
#include "preview/PictureParts.h"
#include "preview/PictureScene.h"
#include "preview/SvgPainter.h"
#include "preview/SvgText.h"

namespace {

// x, y, width and height of the panel in the picture.
void AppendPanelPlace(std::string& out, const TPanel& panel) {
    AppendNumberAttribute(out, "x", panel.x);
    AppendNumberAttribute(out, "y", panel.y);
    AppendNumberAttribute(out, "width", panel.width);
    AppendNumberAttribute(out, "height", panel.height);
}

} // namespace

TBox DrawnBox(const TScriptModel& model, TSpace space) {
    TBox box;
    for (const TDrawnLine& line : model.lines)
        if (line.space == space) {
            box.Add(line.from);
            box.Add(line.to);
        }
    // Room for the content in every direction: a monospaced character is about 0.82
    // heights wide.
    for (const TDrawnText& text : model.texts)
        if (const TTextStyle& style = model.StyleOf(text); style.space == space)
            box.Add(text.at, style.height * (0.82 * static_cast<double>(text.contentSize) + 1));
    for (const TDrawnInsert& insert : model.inserts)
        if (insert.space == space) box.Add(insert.at);
    for (const TWalkStep& step : model.walk)
        if (step.hasCentre && step.space == space) box.Add(step.centre);
    return box;
}

void AppendPanelCss(std::string& css, const TPanel& panel) {
    css += '.';
    css += panel.name;
    css += "{stroke-width:";
    AppendNumber(css, panel.unit);
    css += "px}\r\n";
}

void DrawPanelItems(const TPanel& panel, const TPictureScene& scene, TPainter& painter) {
    // The drawing's own units, y negated: the transform of scale 1 and no offset.
    TPictureFrame frame;
    frame.left = panel.shown.minX;
    frame.top = -panel.shown.maxY;
    frame.width = panel.shown.Width();
    frame.height = panel.shown.Height();
    frame.pixel = panel.unit;
    frame.space = panel.space;
    frame.levelOfDetail = false;
    frame.insertEmPixels = SvgInsertEmPixels;
    DrawPicture(scene, TViewTransform{}, frame, painter);
}

void AppendPanel(std::string& out, const TPanel& panel, const TPictureScene& scene,
                 TSvgPainter& painter) {
    out += "<svg";
    AppendClassAttribute(out, panel.name);
    AppendPanelPlace(out, panel);
    out += " viewBox=\"";
    AppendNumber(out, panel.shown.minX);
    out += ' ';
    AppendNumber(out, -panel.shown.maxY);
    out += ' ';
    AppendNumber(out, panel.shown.Width());
    out += ' ';
    AppendNumber(out, panel.shown.Height());
    out += "\" xml:space=\"preserve\">\r\n";

    DrawPanelItems(panel, scene, painter);
    painter.Finish();
    out += "</svg>\r\n";

    out += "<rect class=\"frame\"";
    AppendPanelPlace(out, panel);
    out += "/>\r\n";
}
