/*
 * Passes straight on to the linked window entry, without a loading step.
 */
#include "app/OpenWindow.h"

#include "app/WindowMain.h"

int OpenWindow(int argc, char** argv) {
    return MorvelinWindowMain(argc, argv);
}
