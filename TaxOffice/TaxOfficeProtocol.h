#pragma once

// What the declaration services and the tax office stand-in agree on beyond
// the request channel itself (Host/Services/NetProtocol.h): the head values of
// the declaration requests, the names of the files that travel, and the
// answer codes of the tax office.

// Head values of "6012", "6022" and "6047" (the head JSON of a request).
inline constexpr const char* kHeadWYSBH = "WYSBH";    // the declaration's unique number
inline constexpr const char* kHeadBWMC = "BWMC";      // the package file name: WYSBH + ".zip"
inline constexpr const char* kHeadZFPCH = "ZFPCH";    // void batch number; "N" when no void is asked about
inline constexpr const char* kHeadMD5BM = "MD5BM";    // digest of the last feedback package, "123" when none
inline constexpr const char* kHeadQSRQ = "QSRQ";      // first day of the period, YYYYMMDD
inline constexpr const char* kHeadZZRQ = "ZZRQ";      // last day of the period, YYYYMMDD
inline constexpr const char* kHeadBBLB = "BBLB";      // report category, "SB0703"
inline constexpr const char* kHeadSblxDm = "sblxDm";  // 0 first declaration, 1 correction

// Business codes.
inline constexpr const char* kCodeDeclare = "6012";
inline constexpr const char* kCodeFeedback = "6022";
inline constexpr const char* kCodeVoid = "6047";
// The company services, answered from the company register with a JSON text
// {"data": {...}}:
//   "J034" {nsrsbh, djxh, hqkzxx}: every company known by nsrsbh as
//          data.qylist [{jcxx, kzxx}] (kzxx only when hqkzxx is "Y") and a
//          new data.token; an unknown code gives an empty qylist;
//   "J035" {nsrsbh, ticket}: the company a valid ticket was issued for, as J034;
//   "J036" {name, password, mobile}: the online-tax user's companies, as J034;
//   "J042" {djxh, swjgdm, hqkzxx}: data.qyxx {jcxx, kzxx} and data.gzwj, each
//          rule set under its name with its member md5, the MD5 of its stored
//          text; the head's "nsrsbh" must be a code the company is or was known by;
//   "J116" {djxh}: data, the company's current registration number when djxh
//          is an earlier number merged into it, the text "null" when djxh is
//          current; an unknown number is refused "登记序号【djxh】不存在。".
// Refusals come with kTaxOfficeRefused and the reason.
inline constexpr const char* kCodeCompanyDownload = "J034";
inline constexpr const char* kCodeTicketDownload = "J035";
inline constexpr const char* kCodeAccountDownload = "J036";
inline constexpr const char* kCodeAssessedInfo = "J042";
inline constexpr const char* kCodeCurrentDjxh = "J116";
// The person report, answered from the office's register of persons:
//   "J110" {djxh, rylist: [{nsrid, xm, zzlx, zzhm, gj, xb, csny, rzsgcylx,
//          rzsgrq, lzrq, lxdh, sfcj, sfgl, sfls}]}: data.rylist, one row per
//          person in order {nsrid, cgbz "Y" accepted or "N" refused, zzrdjxh
//          the person's registration number, rzzt the identity state ("1"
//          checked, for resident identity cards; "0" not checked), sbyy the
//          reason of a refusal}. Each document type and number is registered
//          once and keeps its number; a document registered under another
//          name is refused. The company must be known and the head's
//          "nsrsbh" one of its codes.
inline constexpr const char* kCodePersonReport = "J110";

// A code of our own:
//   "J130" {skssq: "yyyyMM"}: the resident wage values of the company (the
//          head's nsrsbh) that its accepted declarations of the year's
//          months before skssq hold, per person the latest month's: data, an
//          array of {zzlx, zzhm, xm, sdyf, ljsre, ljmssd, ljzxkc, ljqtkc,
//          ljzykcdjze, ljykjse (amounts as texts with two decimals), ljys (the
//          months declared), qnbz (1: the whole year's deduction applies)}.
inline constexpr const char* kCodeResidentCumulative = "J130";
// The identity services, answered from the register's persons:
//   "J069" {dlbz, mm}: the person whose account (identity-document number,
//          mobile or user name) and password match, as data {zrrdah, xm,
//          qylb: the djxh of the companies the person may act for}; anything
//          else is refused with "登录账号或密码错误。";
//   "J071" {}: a new QR code as data {wybs, ewm: the base64 of a PNG whose
//          text is the confirmation page's address ending in wybs};
//   "J072" {wybs}: data.status "01" waiting, "02" scanned (the page was
//          opened), "03" confirmed (with zrrdah, xm, qylb of the confirming
//          person), "05" cancelled, "00" expired; an unknown wybs is refused.
// The confirmation page (kQRCodePath + wybs): GET shows the form and marks
// the code scanned; POST with account, password and action "confirm" or
// "cancel" answers it. While the office is under maintenance every "J"
// request is refused with the response {"errorCode":"19007"}.
inline constexpr const char* kCodeStaticIdentity = "J069";
inline constexpr const char* kCodeAcquireQRCode = "J071";
inline constexpr const char* kCodeQueryQRCode = "J072";
inline constexpr const char* kQRCodePath = "/quillon/qr/";
// The head value that names the company a "J" request is made for.
inline constexpr const char* kHeadNsrsbh = "nsrsbh";
// The file of a media file (a zip) that holds the data of a "J042" answer.
inline constexpr const char* kMediaHdxxFile = "hdxx.json";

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
