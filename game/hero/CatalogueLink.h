#pragma once
// What the power-ups ask of the song and skin catalogues. The song catalogue's entries are read
// where they exist; the operations the catalogues do not have yet (the skin catalogue as a
// whole, discovering a song) end in the stand-ins of CatalogueLink.cpp, the one place to
// replace when they arrive.

namespace game::catalogue {

// Exactly one entry unlocked.
bool SongsNewbie();
bool SkinsNewbie();
// Every entry unlocked.
bool SongsComplete();
bool SkinsComplete();
// Unlock one entry by the catalogue's rule, select it and announce it.
void DiscoverSong();
void DiscoverSkin();

}  // namespace game::catalogue
