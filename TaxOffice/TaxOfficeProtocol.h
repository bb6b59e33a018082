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
// The resident report ("SB0701"):
//   "6013" declaration: head WYSBH, BWMC (WYSBH + ".zip"), BBLB "SB0701",
//          sblxDm, QSRQ, ZZRQ; one file, the package <WYSBH>.zip, holding the
//          main report kResidentReportFile (TaxOffice/ResidentReport.h), UTF-8:
//            <YKYJSBB WYSBH=".." BBLB="SB0701">
//              <HEAD KJYWRBM KJYWRMC DJXH SDYF="yyyyMM" SBLX SBRS SRE YNSE YINGKJSE YKJSE YBTSE/>
//              <MX><ROW XH ZZLX ZZHM XM SDXM SRE MSSD ZXKC QTKC ZYKCDJZE YNSE YINGKJSE YKJSE YBTSE/>...</MX>
//            </YKYJSBB>
//          amounts in yuan with at most two decimals; the schedules beside it
//          (JMSXFB.xml, SYJKBXFB.xml, SYYLBXFB.xml) when they hold rows. A
//          package that cannot be read is refused (kTaxOfficeRefused, nothing
//          kept); otherwise it is kept with its rows and checked: a document
//          number in every row, a "201" number of 18 characters with the right
//          check character, no negative amount, YBTSE = max(0, YINGKJSE - YKJSE),
//          the head's totals equal to the rows', a month declared once, a
//          correction (SBLX 1) only of an accepted month.
//   "6023" feedback: head WYSBH, ZFPCH (the void batch, "N" when none); the
//          response {"jywysbh", "declaration": {"result": "accepted" |
//          "refused" | "processing" | "unknown" (no such declaration
//          arrived), "message", "rows": [row messages]},
//          "void": {"result": "accepted" | "refused" | "processing" |
//          "unknown", "message"} (only when a batch is asked about)}; a
//          declaration or void stays "processing" for the office's setting
//          (SetResidentProcessingSeconds, 0 by default) after it arrived.
//   "6048" void: head WYSBH, ZFPCH; refused for a declaration the office does
//          not know, did not accept or has voided.
//   "J101" {sdyf}: data.ljsj, per person of the head's nsrsbh (zzlx, zzhm,
//          xm), the year's wage values through the month before sdyf from the
//          accepted, not voided declarations (the latest of each month):
//          ljsre, ljmssd, ljzxkc, ljqtkc, ljzykcdjze, ljykjse (yuan texts),
//          ljys (months), qnbz (1 when the previous year had wages in all
//          twelve months, 60,000.00 at most).
inline constexpr const char* kCodeResidentDeclare = "6013";
inline constexpr const char* kCodeResidentFeedback = "6023";
inline constexpr const char* kCodeResidentVoid = "6048";
inline constexpr const char* kCodePreviousMonths = "J101";
//   "J102" {nd, persons: [{zzlx, zzhm}] (optional: all the agent's)}:
//          data.zxfjkc, the special additional deductions registered for the
//          year, one entry per record: zzlx, zzhm, xm and the record's
//          fields. Answered from the office's fixture (SetDeductionFixture;
//          a sample in TaxOffice/fixtures/deductions.json), for the persons
//          whose "agents" hold the head's nsrsbh only:
//            {"persons": [{"zzlx", "zzhm", "xm", "agents": [nsrsbh...],
//              "records": [{"nd": "2024", "kclx": ZNJY | YYEZH | ZFDKLX | ZFZJ |
//              JXJY | SYLR, "yje": the monthly amount "4000.00", "sl": the count
//              or share, "qsyf"/"zzyf": first and last month "yyyyMM", "cjly":
//              "1" collected by the taxpayer, "2" by an agent, "kcywr": the
//              nsrsbh of the agent chosen to deduct}]}]}
//          every field a text; a fixture of another shape is refused whole.
inline constexpr const char* kCodeDeductions = "J102";
//   "J103" {lx: "0" commercial health insurance, "1" tax-deferred pension}
//          with the head's "mm", the MD5 text of the declaration password
//          (32 hexadecimal characters; never kept or logged): data.bxxx, one
//          entry per record of the agent's persons of the fixture's
//          "insurance" lists: zzlx, zzhm, xm and the record's fields, every
//          one a text: {"lx", "sysbm": the policy's or voucher's code, "ndbf",
//          "ndkdkbf", "ydbf", "ydkdkbf": yearly and monthly premiums and
//          their deductible parts, "bdsxrq": the date it took effect}.
inline constexpr const char* kCodeInsurance = "J103";
inline constexpr const char* kHeadPasswordDigest = "mm";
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
// The declaration password, answered from the company register:
//   "J117" {djxh} with the head's "mm", the MD5 text of the declaration
//          password (never kept or logged): data {token: a fresh random
//          session token} when it is the company's password; refused with
//          "申报密码不正确。" otherwise, and for a company that has none. The
//          company must be known and the head's "nsrsbh" one of its codes.
inline constexpr const char* kCodeDeclarePassword = "J117";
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
