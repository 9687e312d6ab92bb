// The preview made as the script is made: the script read back in pieces without keeping
// it, and the picture written to a sink in blocks. Both must give the very bytes of the
// picture made of the whole text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "preview/Picture.h"
#include "preview/PictureScene.h"
#include "preview/PreviewSvg.h"
#include "scripts/OutputFrame.h"

namespace {

TPreviewOptions Options() {
    TPreviewOptions options;
    options.title = "test";
    options.section = "S";
    options.blocks = {{"KK", 2}, {"STAMP", 1}};
    TPreviewGrid grid;
    grid.xd = grid.yd = 100;
    grid.xn = 3;
    grid.yn = 2;
    grid.markLeftOut = true;
    grid.cellLabel = [](std::int64_t c, std::int64_t r) {
        return std::to_string(c) + "/" + std::to_string(r);
    };
    options.grid = grid;
    return options;
}

// The scene of `script` given in pieces of `piece` bytes, each piece's bytes overwritten
// once given: nothing of the model may point into them.
std::shared_ptr<const TPictureScene> StreamedScene(const std::string& script, std::size_t piece) {
    TScriptStreamReader reader(Options().blocks);
    for (std::size_t at = 0; at < script.size(); at += piece) {
        auto bytes = std::make_unique<std::string>(script.substr(at, piece));
        reader.Feed(*bytes);
        bytes->assign(bytes->size(), '#');
    }
    return BuildPictureScene(reader, Options());
}

// Commands that run over several lines, and lines that hold several commands, so that
// pieces end inside commands, answers and line ends; what the reader does not understand;
// a last command cut short by the end of the script.
const char* const kScripts[] = {
    "line 0,0 10,10\r\n\r\ntext J MC 5,5 2.5 0 Abc\r\n-layer M A\r\n\r\nline\r\n0,0\r\n"
    "50,0\r\n50,50\r\n\r\ntext\r\n1,1\r\n3\r\n45\r\nrotated text\r\n",
    "-layer\r\nM\r\nA\r\nS\r\nB\r\n\r\n-insert KK 100,100 1 1 0\r\nfirst\r\nsecond\r\n"
    "-insert STAMP\r\n150,150\r\n\r\n\r\n\r\nstamp value\r\n; a comment\r\n"
    "-PAN 50,50 (getvar \"viewctr\")\r\nSAVEAS  D-1\r\n-PLOT No\r\n\r\n\r\n\r\n\r\nN Y\r\n",
    "circle 1,1 5\r\nline 0,0 x,y\r\n\r\ntext 1,1 0 0 zero\r\n-layer M Z\r\n\r\n"
    "text J XX 1,1 2 0 bad\r\nline 0,0 1,1 2,2 3,3\r\n\r\nUCS R Named\r\nTILEMODE 0\r\n"
    "line 0,0 5,5\r\n\r\nMSPACE\r\ntext 7,7 1 0 \xE5\xE4\xF6 & <x>\r\nline 1,1 2,2",
    "line 0,0 1,0\n1,1\n\ntext 0,0 1 0 a\ntext 2,2 1 0 b\n-insert KK 3,3 2  30\nv1\n",
};

TEST(PreviewStreamTest, PiecesOfAnySizeGiveThePictureOfTheWholeText) {
    for (const std::string script : kScripts) {
        const std::string whole = PreviewSvg(script, Options());
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{7}, std::size_t{16}, script.size()}) {
            const auto scene = StreamedScene(script, piece);
            EXPECT_EQ(PreviewSvg(*scene), whole) << "pieces of " << piece << " in\n" << script;
        }
    }
}

TEST(PreviewStreamTest, TooManyLinesAreRefusedAsTheyCome) {
    TScriptStreamReader reader({});
    const std::string lines(MaxPictureScriptLines / 2, '\n');
    reader.Feed(lines);
    reader.Feed(lines);
    EXPECT_EQ(reader.Lines(), MaxPictureScriptLines);
    try {
        reader.Feed(";");
        reader.Finish();
        ADD_FAILURE() << "not refused";
    } catch (const TScriptError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The script is too large to draw (2500001 lines; at most 2500000)");
    }
}

// A sink that keeps the blocks it is given.
class TBlocks final : public TOutputSink {
public:
    void Write(std::string_view bytes) override { blocks.emplace_back(bytes); }
    std::vector<std::string> blocks;
};

TEST(PreviewStreamTest, ThePictureGoesToTheSinkInBlocks) {
    // Enough texts for a picture of several blocks, in heights met late, whose style rules
    // precede the drawing all the same.
    std::string script;
    for (int k = 0; k < 40000; ++k)
        script += "text " + std::to_string(k % 200) + "," + std::to_string(k / 200) + " " +
                  std::to_string(1 + k / 10000) + " 0 T" + std::to_string(k) + "\r\n";
    const std::string whole = PreviewSvg(script, Options());
    const auto scene = BuildPictureScene(script, Options());
    TBlocks sink;
    WritePreviewSvg(*scene, sink);
    ASSERT_GT(sink.blocks.size(), 1u);
    std::string joined;
    for (const std::string& block : sink.blocks) {
        EXPECT_LE(block.size(), OutputBlockBytes + 4096);
        joined += block;
    }
    EXPECT_EQ(joined, whole);
    EXPECT_NE(whole.find(".h3{font-size:"), std::string::npos);
}

} // namespace
