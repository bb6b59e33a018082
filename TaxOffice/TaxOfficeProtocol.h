#pragma once

// What the declaration services and the tax office stand-in agree on beyond
// the request channel itself (Host/Services/NetProtocol.h): the head values of
// the declaration requests, the names of the files that travel, and the
// answer codes of the tax office.

// Head values of "6012", "6022" and "6047" (the head JSON of a request).
inline constexpr const char* kHeadWYSBH = "WYSBH";   // the declaration's unique number
inline constexpr const char* kHeadBWMC = "BWMC";     // the package file name: WYSBH + ".zip"
inline constexpr const char* kHeadZFPCH = "ZFPCH";   // void batch number; "N" when no void is asked about
inline constexpr const char* kHeadMD5BM = "MD5BM";   // digest of the last feedback package, "123" when none
inline constexpr const char* kHeadQSRQ = "QSRQ";     // first day of the period, YYYYMMDD
inline constexpr const char* kHeadZZRQ = "ZZRQ";     // last day of the period, YYYYMMDD
inline constexpr const char* kHeadBBLB = "BBLB";     // report category, "SB0703"
inline constexpr const char* kHeadSblxDm = "sblxDm";  // 0 first declaration, 1 correction

// Business codes.
inline constexpr const char* kCodeDeclare = "6012";
inline constexpr const char* kCodeFeedback = "6022";
inline constexpr const char* kCodeVoid = "6047";

// The answer of "6022": the head file, which the client skips, and one
// feedback package named <digest>_<WYSBH>.zip holding one XML business file.
inline constexpr const char* kFeedbackHeadFile = "SB_HEAD.xml";
inline constexpr const char* kFeedbackDeclarationFile = "SB_FK.xml";
inline constexpr const char* kFeedbackVoidFile = "SB_ZFFK.xml";

// Answer codes of the tax office besides 0: the request was refused as it
// stands (unreadable, inconsistent, or about a declaration it does not know);
// nothing of it was kept.
inline constexpr int kTaxOfficeRefused = 1;

// Declaration result codes of the feedback ("sfcg" of "sbfkbody").
inline constexpr int kResultRefused = 0;
inline constexpr int kResultAccepted = 1;
inline constexpr int kResultAcceptedNothingToPay = 3;
inline constexpr int kResultVoided = 6;

// Void result codes of the feedback ("SFCG" of "zffk").
inline constexpr int kVoidRefused = 0;
inline constexpr int kVoidSucceeded = 1;
