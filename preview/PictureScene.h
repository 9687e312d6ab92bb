// What a scene holds: a script read back once, ready to be drawn at any zoom.
#pragma once

#include <string>

#include "preview/Picture.h"
#include "preview/ScriptModel.h"

struct TPictureScene {
    std::string script; // the model's texts point into it
    TPreviewOptions options;
    TScriptModel model;
    TCellCoverage coverage;
    TBox extent; // model space: grid and drawn items
};
