// The messages that the code shows by number, named after their texts in the message
// table (message_texts.cpp); a screen that needs one names it from here. Where several
// messages follow one another, the first is named and a screen counts on from it.
#pragma once

namespace fw {

inline constexpr int MessageDark = 55;   // "Foncé": the contrast screen's darker end
inline constexpr int MessageLight = 56;  // "Clair"
inline constexpr int MessageTableRange = 57;
inline constexpr int MessageTableStart = 58;  // "Début"; the end and the step follow
inline constexpr int MessageTrue = 61;
inline constexpr int MessageFalse = 62;
inline constexpr int MessageContinue = 63;
inline constexpr int MessageNormalDensity = 64;  // the first distribution's name; the others follow
inline constexpr int MessageStatistics = 79;
inline constexpr int MessageOneVariable = 80;
inline constexpr int MessageInverseX = 91;  // "𝑥Inv"
inline constexpr int MessageMinimumVertex = 174;
inline constexpr int MessageMaximumVertex = 175;
inline constexpr int MessageCount = 205;        // "Eff"
inline constexpr int MessageProbability = 259;  // "p"
inline constexpr int MessageNoOperator = 388;
inline constexpr int MessageEnter = 394;        // "Saisir"
inline constexpr int MessageTheEquation = 395;  // "l'équation"
inline constexpr int MessageUnknown = 396;
inline constexpr int MessageEnterValue = 397;
inline constexpr int MessageInitial = 398;  // "initiale"
inline constexpr int MessageChooseOperator = 511;
inline constexpr int MessageBackToEquation = 516;
inline constexpr int MessageConfirmSolution = 517;
inline constexpr int MessageAttempts = 547;
inline constexpr int MessageSeedOne = 549;          // "#1"; "#2" and "#3" follow
inline constexpr int MessageSumShort = 557;         // "Somm"
inline constexpr int MessageDifferenceShort = 558;  // "Ecar"
inline constexpr int MessageFrequency = 559;
inline constexpr int MessageFace = 561;
inline constexpr int MessageGraduation = 564;
inline constexpr int MessageCentre = 565;
inline constexpr int MessageUnitCircle = 567;  // "CercleTrigo"; the half circle and the clock follow
inline constexpr int MessageConfirm = 570;
inline constexpr int MessageExecute = 571;
inline constexpr int MessageBack = 573;
inline constexpr int MessageExit = 574;
inline constexpr int MessageMatrices = 616;
inline constexpr int MessageMatrixToolsKey = 617;  // "touche TOOLS", under "Matrices :"
inline constexpr int MessageVectors = 620;
inline constexpr int MessageVectorToolsKey = 621;  // "touche TOOLS", under "Vecteurs :"
inline constexpr int MessageNo = 624;
inline constexpr int MessageCountCapitals = 628;  // "EFF"
inline constexpr int MessageDraw = 642;           // "Tracer"
inline constexpr int MessagePresetWindow = 644;
inline constexpr int MessageXmin = 648;  // the first view-window value; Xmax, Xgrad, ... follow

}  // namespace fw
