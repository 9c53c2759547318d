#pragma once

#include <span>
#include <string>
#include <vector>

// The fixed tables of what the game says: what people say to themselves
// while they walk, the hint bar's advice and murder announcements, and the
// answers of the wrongly accused. Each random pick below is one draw of the
// shared generator.

// The remarks in order.
const std::vector<std::u16string>& Remarks();
// Any remark but the last, which is never picked by chance.
const std::u16string& RandomRemark();
// One of ten lines of advice, each as likely.
std::u16string RandomHint();
// The answers of the wrongly accused.
std::span<const char16_t* const> AccusationReplies();
// One of eight answers, each as likely.
std::u16string RandomAccusationReply();
// One of five announcements, each as likely.
std::u16string RandomMurderAnnouncement();
