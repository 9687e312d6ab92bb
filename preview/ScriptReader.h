// Reads a script's text back into what it draws (TScriptModel), command by command, with
// the answers of TScriptAnswers. The reader knows the commands that this program's
// scripts use and nothing else:
//   line P1 P2 ... Enter; text [J code] P height rotation content; -layer M|S name ... Enter;
//   -insert block P xscale yscale rotation, then its attribute values; -osnap x;
//   TILEMODE 0|1; FILEDIA x; UNDO Mark|Back; MSPACE; PSPACE; UCS R name | UCS World;
//   -PAN P (getvar "viewctr"); SAVEAS format name; -PLOT No and its six answers.
// Command words and options are compared without regard to ASCII case. Anything else,
// and any answer that does not fit its prompt, is recorded as not understood, never
// guessed at; the reader then goes on with the next line.
// Points are "x,y" or "x,y,z" with a decimal point. An empty scale takes the prompt's
// default (X 1, Y the X scale), as does an empty insert rotation (0). A text whose
// content is empty draws nothing, as in AutoCAD.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/ScriptModel.h"

// How many attribute values a block asks for when it is inserted. The script does not
// say, the drawing's block definitions do; a block not listed asks for none.
struct TBlockAttributes {
    std::string block; // Windows-1252, compared without regard to ASCII case
    std::uint32_t count = 0;
};

// The model views point into `script`, which must outlive it. When `cancelled` turns
// true the reading stops early and the model is incomplete: the caller drops it.
TScriptModel ReadScript(std::string_view script, const std::vector<TBlockAttributes>& blocks,
                        const std::atomic<bool>* cancelled = nullptr);

// Limits of the list of commands not understood: a few distinct groups are enough to
// show what went wrong; the rest is counted.
inline constexpr std::size_t MaxNotUnderstoodGroups = 1000;

// Reads a script as it is made, in blocks of any size, without keeping its text: the texts
// of the model are copied into its store. Throws TScriptError (PictureTooLargeMessage) as
// soon as the script has more than MaxPictureScriptLines lines.
class TScriptStreamReader {
public:
    explicit TScriptStreamReader(std::vector<TBlockAttributes> blocks);
    ~TScriptStreamReader();
    TScriptStreamReader(const TScriptStreamReader&) = delete;
    TScriptStreamReader& operator=(const TScriptStreamReader&) = delete;

    // The next bytes of the script.
    void Feed(std::string_view bytes);
    // The model of the whole script, once every byte was given; at most once.
    TScriptModel Finish();
    // The lines given so far, as ScriptLineCount counts them.
    std::uint64_t Lines() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
