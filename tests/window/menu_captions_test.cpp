// The menus of both windows speak both languages, as the window's captions do, and each
// access key leads to one item of its menu.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "window/EditorMenu.h"
#include "window/OutputMemoMenu.h"
#include "window/PictureMenu.h"
#include "window/WindowLayout.h"

namespace {

struct TMenu {
    std::string name;
    std::vector<std::string_view> captions;
};

std::vector<TMenu> Menus() {
    std::vector<TMenu> menus{{"output memo", {}}};
    for (const TMemoMenuItem& item : OutputMemoMenu)
        if (item.command) menus[0].captions.push_back(item.caption);
    std::map<std::string_view, std::size_t> bar; // the picture menu bar's menus
    TMenu barCaptions{"picture menu bar", {}};
    for (const TPictureMenuItem& item : PictureMenu) {
        if (bar.emplace(item.menu, menus.size()).second) {
            menus.push_back({"picture menu " + std::string(item.menu), {}});
            barCaptions.captions.push_back(item.menu);
        }
        if (item.command) menus[bar.at(item.menu)].captions.push_back(item.caption);
    }
    menus.push_back(barCaptions);
    TMenu editor{"definition editor", {}};
    for (const TEditorMenuItem& item : EditorMenu)
        if (item.command) editor.captions.push_back(item.caption);
    menus.push_back(editor);
    return menus;
}

TEST(MenuCaptions, BothLanguagesAndAccessKeysThatDoNotClash) {
    // The words a kind's name or a file format keeps in both languages.
    const std::set<std::string_view> sameInBoth = {"&Save"};
    for (const TMenu& menu : Menus()) {
        SCOPED_TRACE(menu.name);
        std::set<char> keys;
        for (const std::string_view caption : menu.captions) {
            SCOPED_TRACE(std::string(caption));
            if (!sameInBoth.count(caption)) {
                EXPECT_NE(caption.find(" / "), std::string_view::npos) << "one language only";
            }
            const char key = AccessKey(caption);
            EXPECT_NE(key, 0) << "no access key";
            EXPECT_TRUE(keys.insert(key).second) << "access key " << key << " taken";
        }
    }
}

} // namespace
