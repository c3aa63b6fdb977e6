#pragma once

#include "state/saved_keys.h"

// The values that the menu screens keep for the rest of the run and the level reads: the coin
// balance in memory and, per kind, the animal that plays and the one to show first. One set per
// run, made with the world; the screens' statics of the same names stand for them.
struct MenuValues {
  int score = 0;  // MainScript_ZR::score
  int dinoPlayerSelectionIndex = 0, gorillaPlayerSelectionIndex = 0, snakePlayerSelectionIndex = 0;
  int dinoCheckAnimal = 0, gorillaCheckAnimal = 0, snakeCheckAnimal = 0;
};

namespace state {

/// The menu values of the current run.
MenuValues& menuValues();
/// The animal of `kind` that plays: its selection screen's playerSelectionIndex.
int& playerSelectionIndex(keys::Kind kind);
/// The animal of `kind` to show first: its selection screen's checkAnimal.
int& checkAnimal(keys::Kind kind);

}  // namespace state
