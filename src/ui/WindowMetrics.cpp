#include "ui/WindowMetrics.h"

WindowMetrics WindowMetrics::normal() { return {640, 350, QStringLiteral("ＭＳ ゴシック"), 19}; }

WindowMetrics WindowMetrics::compact() { return {430, 220, QStringLiteral("MS UI Gothic"), 13}; }
