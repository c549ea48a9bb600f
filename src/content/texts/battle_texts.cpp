/*
 * Holds the battle's texts as compile-time constants and gives read-only access to them. The
 * wave-end texts are written as one table of pairs, which a template splits into two parallel
 * arrays, so an id taken from one array fits the other. The death messages are a separate plain
 * list, handed out as a span. Nothing is built at run time, and what the accessors return stays
 * valid for the whole program.
 */
#include "content/texts/battle_texts.h"

namespace ir::content {

namespace {

// One banner, with both lines side by side, so that an edit to the table cannot put headlines and
// sub-lines out of step. The views own no text; they point at string literals, which live as long
// as the program.
struct WaveEndText {
  std::string_view headline;
  std::string_view subLine;
};

// The position in this table is the id, so inserting or removing a line shifts every later id and
// moves texts across the castle ranges. The blocks hold 33, 33 and 34 pairs: id 33 is
// "KA-BLOCKED!", id 66 is "DRAGON SLAYER!" and id 99 is "DRAGON BURPED!". More than 100 pairs will
// not compile, but fewer will, leaving empty texts at the end. Some lines already use the full
// width: "TOO HOT TO HANDLE!" has 18 characters, and "The chariot arrows went right under you."
// has 40.
constexpr std::array<WaveEndText, kWaveEndTextCount> kWaveEndTexts{{
    // ---- Spear Fear: spearmen and crossbow chariots (ids 0..32) ----
    {"NICE ONE!", "That spearman won't be back."},
    {"WELL BLOCKED!", "Spears are for throwing, not for you."},
    {"SPEAR-TACULAR!", "Those pointy sticks missed again."},
    {"HOLD THE LINE!", "The spearmen are running out of spears."},
    {"NOT TODAY!", "The tower stands. The spearmen don't."},
    {"ON YOUR TOES!", "Those chariots keep rolling in."},
    {"WHEELY GOOD!", "The chariots went home in a hurry."},
    {"SHARP MOVES!", "Sharper than any spear out there."},
    {"TOO EASY!", "Send in more spearmen, they said."},
    {"HOP TO IT!", "Nothing hits a hero who jumps in time."},
    {"BULLSEYE? NOPE!", "Their aim needs a lot more practice."},
    {"STICK IT!", "Back to spear school with that lot."},
    {"UNSTOPPABLE!", "The spearmen are calling their mums."},
    {"LEGENDARY!", "Bards will sing of this wave."},
    {"CLEAN SWEEP!", "Not one spear found its mark."},
    {"POINT TAKEN!", "And politely handed back."},
    {"RIGHT ON TIME!", "Left, right, jump. You make it easy."},
    {"WAVE CRUSHED!", "The chariot drivers want a refund."},
    {"BRILLIANT!", "The spearmen need a new plan."},
    {"HEROIC!", "Spear Fear? More like Spear Cheer!"},
    {"SKY HIGH!", "The chariot arrows went right under you."},
    {"THAT'S THE WAY!", "Keep those spears bouncing."},
    {"SUPERB!", "The enemy camp has gone very quiet."},
    {"STILL STANDING!", "And the spearmen are still missing."},
    {"GREAT JUMP!", "Those chariots never saw it coming."},
    {"SHIELDS UP!", "Wood, iron and nerves of steel."},
    {"NO WAY THROUGH!", "This tower has a hero on top."},
    {"AMAZING!", "The spearmen have run out of ideas."},
    {"KEEP IT UP!", "The next wave is already sharpening."},
    {"WHAT A WALL!", "Spears in, spearmen out."},
    {"FLAWLESS!", "Not a scratch on that shiny helmet."},
    {"BLOCKED!", "That spear bounced straight back."},
    {"RAMPART ROCKS!", "The chariots are stuck in the mud."},
    // ---- Cannon Kaboom: cannoneers and their bombs (ids 33..65) ----
    {"KA-BLOCKED!", "That bomb went back to its owner."},
    {"BOOM SHAKALAKA!", "The cannoneers are out of powder."},
    {"DA BOMB!", "Well, their bomb. Your shield."},
    {"NO KABOOM!", "Not on your watch."},
    {"BLAST OFF!", "The cannoneers flew off with the bombs."},
    {"FUSE BLOWN!", "Their plan just fizzled out."},
    {"SMOKIN'!", "The cannoneers are seeing stars."},
    {"HOT POTATO!", "Catch, bounce, return to sender."},
    {"BIG BANG!", "Just not where they wanted it."},
    {"POWDER PUFF!", "Those bombs are all bang and no bite."},
    {"CANNON-TASTIC!", "Your shield is the real fortress."},
    {"BOOM-ERANG!", "What goes up comes right back down."},
    {"DUCK AND COVER!", "...then stand up and cheer."},
    {"SHIELD OF STEEL!", "The bombs just bounce right off."},
    {"EXPLOSIVE!", "The cannoneers are rethinking careers."},
    {"NICE CATCH!", "Well, nice bounce anyway."},
    {"TICK TOCK, NOPE!", "That fuse burned out for nothing."},
    {"WHAT A BLAST!", "Cannon Kaboom? Cannon Ka-bust!"},
    {"SKY'S THE LIMIT!", "Look up, shield up, win."},
    {"BOMBS AWAY!", "Far, far away from you."},
    {"FIRE IN THE HOLE!", "Their hole, not yours."},
    {"SIZZLING!", "Keep that shield hot."},
    {"RELOAD THAT!", "The cannoneers are all thumbs now."},
    {"BOUNCE BACK!", "Every bomb returns with interest."},
    {"BLOWN AWAY!", "The cannon crew is picking up pieces."},
    {"KABOOM-BOOM!", "Two bangs, zero damage."},
    {"NO SWEAT!", "Just a little soot on that helmet."},
    {"BOOMTASTIC!", "The wall is fine. The cannoneers? Less."},
    {"THAT'S GOTTA HURT!", "Ask the cannoneers how it feels."},
    {"MIGHTY SHIELD!", "Even the spearmen are impressed."},
    {"BANG ON!", "Timing that sharp makes bombs cry."},
    {"UP AND OVER!", "Lob it high, watch it fly back."},
    {"SMOKE 'EM!", "The cannon smoke is all theirs now."},
    // ---- Dragon Burp: the dragon and its fireballs (ids 66..99) ----
    {"DRAGON SLAYER!", "Well, dragon annoyer at least."},
    {"FIREPROOF!", "That fireball went back to sender."},
    {"HOT STUFF!", "Hotter than dragon breath."},
    {"TOO HOT TO HANDLE!", "But not too hot to block."},
    {"SCALY FAIL!", "The dragon needs a new trick."},
    {"BURP BLOCKED!", "Dragon Burp? More like Dragon Oops!"},
    {"FLAME ON!", "The fireballs can't touch you."},
    {"WING IT!", "The dragon is flapping in a panic."},
    {"COOL AS ICE!", "Fireballs just melt away."},
    {"ROAR-SOME!", "Even the dragon is cheering. Almost."},
    {"SMOKIN' HOT!", "That shield can take the heat."},
    {"TAIL SPIN!", "The dragon did not see that coming."},
    {"FIRE FIGHTER!", "Every fireball put out in style."},
    {"TOASTY!", "Warm hands, cool head."},
    {"SPARK-TACULAR!", "The dragon's fireworks fizzled."},
    {"HEAT WAVE!", "And you rode it like a champ."},
    {"BBQ CANCELLED!", "The hero is off the dragon's menu."},
    {"BREATH MINT?", "That dragon really needs one."},
    {"SCORCHED? NOPE!", "Not even a singed eyebrow."},
    {"DRAGON TAMER!", "It's learning who's boss."},
    {"BLAZING!", "Fire and spears and bombs, oh my!"},
    {"NOT YOUR SNACK!", "The dragon will have to eat salad."},
    {"EGG-CELLENT!", "Somewhere a dragon mum is worried."},
    {"HOTHEAD DOWN!", "Cooling off in the clouds."},
    {"FEARLESS!", "Dragons, bombs and spears. Bring it on."},
    {"EMBER EXPERT!", "Just a little smoke left over."},
    {"FLAMING GOOD!", "The castle walls are barely warm."},
    {"BIG WINGS, NO AIM!", "That dragon couldn't hit a barn."},
    {"UNBURNABLE!", "Your shield is made of legend."},
    {"SIZZLE FIZZLE!", "The dragon's fire just went out."},
    {"HIGH FLYER!", "The dragon had to look up to you."},
    {"HOT HOT HOT!", "And you're still cool as a cucumber."},
    {"FIRE AND NICE!", "Spicy wave, perfect defence."},
    {"DRAGON BURPED!", "And you blocked every hiccup."},
}};

// Copies one member of every pair into an array of its own. The member is chosen by a
// pointer-to-member template argument, so one loop serves both columns and a wrong member type is
// rejected by the compiler.
template <std::string_view WaveEndText::*Field>
constexpr std::array<std::string_view, kWaveEndTextCount> Column() {
  std::array<std::string_view, kWaveEndTextCount> column{};
  for (std::size_t i = 0; i < kWaveEndTextCount; ++i) {
    // The index is kept unchanged, which is what keeps both columns on the same ids: for i = 20
    // the headline column gets "SKY HIGH!" and the sub-line column gets the chariot arrows line
    // from the same pair.
    column[i] = kWaveEndTexts[i].*Field;
  }
  return column;
}

// Evaluated by the compiler and stored at namespace scope, so the accessors can return references
// to them, and code that runs during static initialisation already finds them filled.
constexpr std::array<std::string_view, kWaveEndTextCount> kHeadlines = Column<&WaveEndText::headline>();
constexpr std::array<std::string_view, kWaveEndTextCount> kSubLines = Column<&WaveEndText::subLine>();

// The length comes from the list itself, so a message can be added or removed without changing a
// count elsewhere, as long as one remains to be picked. The order carries no meaning here, unlike
// in the wave-end table. The longest line, about spoiling the party, has 44 characters and so fits
// the limit of 48.
constexpr std::string_view kDeathMsgs[] = {
    "Ouch! That one had your name on it.",
    "The tower misses you already.",
    "Down, but never out!",
    "Even heroes need a nap sometimes.",
    "So close! The wall needs you back.",
    "The enemy is celebrating. Spoil their party!",
    "Your helmet has seen better days.",
    "Dust yourself off, hero.",
    "Timing is everything. Try again!",
    "The castle still believes in you.",
    "That's going to leave a mark!",
    "Legends fall. Legends get back up.",
};

}  // namespace

// Returns the stored array itself, not a copy. The id used as index must be below
// kWaveEndTextCount, since operator[] on std::array does no range check.
const std::array<std::string_view, kWaveEndTextCount>& WaveEndHeadlines() { return kHeadlines; }

// Takes the same id as the headline: 0 gives "That spearman won't be back.", the partner of "NICE
// ONE!".
const std::array<std::string_view, kWaveEndTextCount>& WaveEndSubLines() { return kSubLines; }

// The span carries the list's length, now twelve, so callers should take the range for their pick
// from its size() and not from a fixed number.
std::span<const std::string_view> DeathMsgs() { return kDeathMsgs; }

}  // namespace ir::content
