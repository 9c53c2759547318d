/*
 * Holds the game's fixed texts: the people's remarks, the hints, the replies of a person accused
 * and the murder announcements, each handed out at random by index into its table. The remark
 * table is built on first use and returned by reference. The other three are plain arrays read
 * through Pick, which cuts one draw of the shared generator into equal slices. Together, a table's
 * size and the range passed with it decide which line a draw gives.
 */
#include "game/remarks.h"

#include "platform/random.h"

// There is one table for the whole run, since the static is built only once, on the first call; a
// reference taken from it stays valid.
const std::vector<std::u16string>& Remarks() {
    // Kept exactly as written, odd spacing and the repeated line included:
    // remarks are drawn by index, so the count and order matter too.
    static const std::vector<std::u16string> table = {
        u"Don't forget the milk...",
        u"oh my god i'm so hungry",
        u"good morning",
        u"how are you today?",
        u"I gotta leave now",
        u"I'm outta here",
        u"You gotta be kidding me",
        u"She was as happy as a clam",
        u"Hold your horses, dear",
        u"My life is a Chick flick",
        u"He's a Fashion victim",
        u"A change is as good as a rest",
        u"A dog is a man's best friend",
        u"Better late than never",
        u"Ask no questions",
        u"Attack is the best defence",
        u"Bad money drives out good",
        u"Bad news travels fast",
        u"Barking dogs seldom bite",
        u"Another day, another dollar!",
        u"Big fish eat little fish",
        u"Boys will be boys",
        u"Brevity is the soul of wit",
        u"Business before pleasure",
        u"Cheats never prosper",
        u"Crime doesn't pay",
        u"Dead men tell no tales",
        u"Devil take the hindmost",
        u"Do as I say, not as I do",
        u"Don't rock the boat",
        u"Easy come, easy go",
        u"Enough is enough",
        u"Even a worm will turn",
        u"Every dog has its day",
        u"Every Jack has his Jill",
        u"Every little helps",
        u"Every man for himself",
        u"Every man has his price",
        u"Every picture tells a story",
        u"Every stick has two ends",
        u"Faint heart never won fair lady",
        u"Fair exchange is no robbery",
        u"Fight fire with fire",
        u"Finders keepers, losers weepers",
        u"First things first",
        u"Fortune favours the brave",
        u"Haste makes waste",
        u"History repeats itself",
        u"Home is where the heart is",
        u"If it ain't broke, don't fix it",
        u"If you can't beat em, join em",
        u"Ignorance is bliss",
        u"It takes a thief to catch a thief",
        u"It takes two to tango",
        u"It's never too late",
        u"It's no use crying over spilt milk",
        u"Life is what you make it",
        u"Like father, like son",
        u"Love is blind",
        u"Love will find a way",
        u"No man can serve two masters",
        u"No man is an island",
        u"No pain, no gain",
        u"Once a thief, always a thief",
        u"Only fools and horses work",
        u"Patience is a virtue",
        u"Practice makes perfect",
        u"Practice what you preach",
        u"Prevention is better than cure",
        u"Seeing is believing",
        u"Seek and ye shall find",
        u"Stupid is as stupid does",
        u"Time flies",
        u"Time is a great healer",
        u"Time is money",
        u"Time will tell",
        u"You can't judge a book by its cover",
        u"You can't win them all",
        u"There's no such thing as a free lunch",
        u"all talk and no action",
        u"What if?",
        u"Can you help me?",
        u"Happy birthday!",
        u"I am happy",
        u"I need a doctor",
        u"I love you",
        u"Nice to meet you",
        u"Where is the bathroom?",
        u"I am looking for this address",
        u"I come to visit a friend",
        u"Where are the restrooms?",
        u"I need a wake up call",
        u"The food was wonderful",
        u"I'll start a veggie garden on the roof",
        u"We are being watched",
        u"Wearing mis-matched socks again!",
        u"I like my new rommmate",
        u"Just got a job at the pub!",
        u"I want to book a trip to Chile!",
        u"Yay, no work today!",
        u"My friends are super cool",
        u"The only job I could find \u2026 sucks!",
        u"We are trapped in here!",
        u"Going on a date!",
        u"Hmm, I don't remember ",
        u"What floor I live on?",
        u"I hate this guy!",
        u"This Is Not A Love Story",
        u"Wait a second, could it be?",
        u"The Slower We Move, the Faster We Die",
        u"Keep your old love letters",
        u"Get plenty of calcium",
        u"Be kind to your knees",
        u"Please don't interrupt me",
        u"Am I talking to myself?",
        u"I restore myself when I'm alone",
        u"I have feelings too. I am also a human",
        u"All I want is to be loved",
        u"I'm an intelligent, sensitive human",
        u"I restore myself when I'm alone",
        u"When I give, I give myself",
        u"Laughter and tears",
        u"I repeat myself.  I repeat myself",
        u"I live and I'll die like a poet",
        u"I often quote myself",
        u"People have really odd opinions",
        u"I'm OK with myself",
        u"Henceforth I ask not good fortune",
        u"I'm not trying to be sexy!",
        u"God has entrusted me with myself",
        u"I keep repeating the same mistakes",
        u"I just like having fun",
        u"I stopped smoking",
        u"I'm human, I'm not perfect",
        u"I never Google myself",
        u"I'm stupidly proud of myself",
        u"I'm inconsistent, even to myself",
        u"I just want to be myself",
        u"I hate to talk about myself",
        u"The meaning of life is that it ends",
        u"I am more than I know myself to be",
        u"Am I thinking  or talking to myself?",
        u"Day 5, Humans have no idea I'm an alien",
        u"Day 7, they still think I'm human",
        u"I'm allergic to nuts",
        u"Ermahgerd!",
        u"Enjoying the view",
        u"I'm such a gamer... yeah, on my iPhone",
        u"Best photobombing ever!",
        u"I'm sexting!",
        u"Walking like a boss!",
        u"if he can, you can",
        u"life is short",
        u"I hate Steve",
        u"Go on Quest or answer questions?",
        u"Keep calm and find the killer!",
        u"I made it to the bathroom in time!",
        u"Best fortune cookie ever!",
        u"I was friendzoned!",
        u"Scumbag brain, stop!",
        u"I need coffee to wake up",
        u"Forever alone...",
        u"I don't always jump, but...",
        u"True Story!",
        u"What's wrong with you?",
        u"Great advice dad!",
        u"Dat feeling ...",
        u"I need to write and essay",
    };
    return table;
}

// Returns a reference into the shared table, not a new string, and takes one draw from the
// generator on each call.
const std::u16string& RandomRemark() {
    const auto& remarks = Remarks();
    return remarks[static_cast<std::size_t>(
        platform::RandomBelow(static_cast<int>(remarks.size()) - 1))];
}

namespace {

// The tables are stored as pointers to string literals, which live for the whole program. Pick can
// therefore build a string from any of them at any time, and the span handed out by
// AccusationReplies never points at freed memory.
const char16_t* const kHints[] = {
    u"He must be close! Keep your eyes peeled!",       u"He could be anyone...",
    u"Look for witnesses. They may have useful info.", u"Look around. He must be somewhere...",
    u"You can also use SPACE to accuse the criminal!", u"Notice anyone acting strange? Be wary.",
    u"Keep an eye on anyone or anything suspicious.",  u"Search for clues around the crime scene.",
    u"Everyone fleeing a crime scene is a suspect!",   u"Watch out, he could be anywhere...",
};

// Eight replies, read by the random pick and also in full through AccusationReplies.
const char16_t* const kReplies[] = {
    u"I'm not the villain, MAN!",
    u"Well, I've been called worse...",
    u"HEY!! That's rude!",
    u"Pff! Perhaps YOU are the villain!",
    u"Stop with the random accusations!",
    u"Your MOM is the villain!",
    u"Get lost, I'm no villain!",
    u"WTF? VILLAIN? SERIOUSLY?",
};

// Five announcements, read over a range of 500 with a slice of 100 each.
const char16_t* const kAnnouncements[] = {
    u"THERE'S BEEN A MURDER IN THE CITY!",
    u"IT'S THE MURDERER! HE KILLED SOMEONE! QUICK, FIND HIM!",
    u"THE KILLER HAS STRUCK AGAIN! MOVE!",
    u"ANOTHER MURDER! LOOK FOR WITNESSES!",
    u"SOMEONE HAS BEEN KILLED! DON'T LET THE ASSASSIN ESCAPE!",
};

// A line of `table` from an integer drawn below `range` and cut into equal
// slices, one per line: the draw a recorded game expects.
template <std::size_t kLines>
std::u16string Pick(const char16_t* const (&table)[kLines], int range) {
    // The slice is the range divided by the line count. A draw of 457 from 1000 over ten hints
    // gives 457 / 100 = 4, the fifth hint. A draw of 1599 from 1600 over eight replies gives 1599
    // / 200 = 7, the last one. Each range used here is a whole multiple of its count, so the top
    // draw lands on the last line and never past it.
    return table[platform::RandomBelow(range) / (range / static_cast<int>(kLines))];
}

}  // namespace

std::u16string RandomHint() {
    // With ten hints, each hint covers a slice of 100 draws. The range is part of the draw, so a
    // different one would spread the same generator value over the lines differently.
    return Pick(kHints, 1000);
}

std::span<const char16_t* const> AccusationReplies() {
    // A view over the array itself, with no copy; it stays valid for the whole program.
    return kReplies;
}

std::u16string RandomAccusationReply() {
    // With 1600 draws over eight lines, each reply answers to 200 consecutive draws: 0 to 199 give
    // the first reply.
    return Pick(kReplies, 1600);
}

std::u16string RandomMurderAnnouncement() {
    // Draws from 0 to 99 give the first announcement, and draws from 400 to 499 give the last.
    return Pick(kAnnouncements, 500);
}
