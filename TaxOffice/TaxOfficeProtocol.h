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
//          (JMSXFB.xml, SYJKBXFB.xml, SYYLBXFB.xml) when they hold rows:
//            <JMSXFB WYSBH SDYF><ROW XH ZZLX ZZHM XM SDXM JMLX JMSX JMXZ JMJE/>...</JMSXFB>
//            <SYJKBXFB WYSBH SDYF><ROW XH ZZLX ZZHM XM SYSBM BDSXRQ SSQQ SSQZ NDBF YDBF BQKCJE/>...</SYJKBXFB>
//            <SYYLBXFB WYSBH SDYF><ROW XH ZZLX ZZHM XM SYYLZHBH SBKCYF_Q SBKCYF_Z BSJYM NDBF YDBF
//            BQKCJE/>...</SYYLBXFB>
//          (JMLX 0 reduced tax, 1 tax-free income; dates "yyyy-MM-dd", months
//          "yyyyMM"); the office keeps the main report only. A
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
// Payment, answered for the company the head's "nsrsbh" names:
//   "6042" tripartite agreements: the head file and one business file
//          <taxML><sfxyxxGrid><sfxyxxGridlb>...</sfxyxxGridlb>...</sfxyxxGrid></taxML>
//          with an element per field of each agreement: sfxydjuuid, djxh,
//          skssswjgDm, sfxyh, yhhbDm, yhhbMc, yhyywdDm, xzqhszDm, qsyhhh,
//          khyhhh, jkzh, jkzhmc, sfxyztDm ("02" valid), sfxyyzxx,
//          sfxyyztgRq (the date it was verified), pkbz, sjtbSj, skssswjgMc;
//          a company without agreements gets the head file only. The
//          agreements come from the register's fixture ("sfxy" of a company,
//          each with "balance", its account's balance in yuan) or are added
//          through the office.
//   "6043" owed tax: head WYSBH, the declaration numbers joined by ",". An
//          accepted declaration with tax to pay ("6012", "6013") was given
//          an assessment-voucher number and one levy line per income item
//          and rate of its rows (the resident report gives no rate: one line
//          per income item, without sl1); the answer holds, for the asked
//          numbers that are the company's, accepted and not voided, each
//          line with tax left: <taxML><yzxxGrid><yzxxGridlb> wysbh, yzpzxh,
//          yzpzmxxh, ybtse (the line's tax, yuan), zsswjgDm, zsxmDm "10106",
//          zsxmMc "个人所得税", zspmDm and zspmMc (the income item's levy
//          sub-item, codes of this stand-in), sl1 (the rate as a fraction),
//          skssqq, skssqz (the period), jkqx (the 15th of the month after
//          it), yjse (what is paid of it), skssswjgDm, skssswjgMc
//          </yzxxGridlb>...</yzxxGrid></taxML> beside the head file; no line
//          at all is refused "所查询的申报均无欠税信息。".
inline constexpr const char* kCodeAgreements = "6042";
inline constexpr const char* kCodeOwedTax = "6043";
//   "6044" deduction: one upload, a zip holding kkqq.xml
//          <kkqq><djxh/><yzpzxhGrid><yzpzxhGridlb><yzpzxh/></yzpzxhGridlb>...
//          </yzpzxhGrid><sfxyh/><zgswjgDm/><lrrDm/></kkqq>; the agreement must
//          be the company's and valid ("02") and every voucher the company's,
//          else the request is refused whole ("应征凭证序号[%s]不存在或不属于该
//          纳税人。"). The vouchers' lines are deducted one by one from the
//          balance of the agreement's account; a line the balance does not
//          cover is refused "账户余额不足", so a voucher can be paid in part; a
//          line paid before is answered with its earlier deduction, never
//          deducted twice. The answer: the head file and one business file
//          <taxML><yzxxGrid><yzxxGridlb> kkfhDm ("000" deducted, "002" not),
//          kkfhmc, dzsphm (the e-ticket) and sjse (the amount, yuan) of a
//          deduction, szmxGrid/szmxGridlb with the line's yzpzxh, yzpzmxxh,
//          ybtse, zspmDm, zspmMc, sl (percent), skssqq, skssqz
//          </yzxxGridlb>...</yzxxGrid></taxML>, one record per line.
inline constexpr const char* kCodePayTax = "6044";
// The bank behind each account answers as set through the office or the
// fixture's agreement ("bankAnswer": "success", the default; "refuse:<reason>",
// every line refused with the reason; "timeout", no answer): "6044" to an
// account whose bank does not answer gets code 0 and no file, its deduction
// waiting at the office until the bank's answer is set. A voucher of a payment still waiting is refused in any payment
// "该应征凭证正在扣款中，请稍后获取缴款反馈。".
// Asynchronous payment, answered for the company the head's "nsrsbh" names:
//   "J026" {zzdjxh, nsrsbh, yzpzxhGridlb: [{yzpzxh}], sfxyh, zgswjgDm, lrrDm,
//          yblsh}: checked as "6044" (and nsrsbh the head's), kept under
//          yblsh, a serial used before refused; answered {"data": {"yblsh"}}.
//          The bank answers [Bank] AnswerDelay seconds after it arrived
//          (taxoffice.ini in the data folder, 3 unless set), unless it does
//          not answer; the payment is deducted at the first payment request
//          after that.
//   "J053" {cajmfs "0019", data: the base64 of the "J026" request's GBK bytes
//          without yblsh, cafile: the base64 of a CMS signed-data structure
//          (DER, the content inside) whose signer is a certificate registered
//          for the company and whose content is the JSON {yblsh, sha256: the
//          lower-case hexadecimal SHA-256 of the decoded data}, yblsh}: the
//          proof checked, then as "J026".
//   "J023" {yblsh}: {"errorCode": "10042", "errorMessage"} while the bank has
//          not answered; {"errorCode": "10043", "errorMessage"} for a serial
//          the office does not have; else {"data": {"kkfkLb": [one per line:
//          {kkfhdm "000" or "002", kkfhmc, dzsphm and sjse when deducted,
//          szmxLb: [{yzpzxh, yzpzmxxh, ybtse, zspmDm, zspmMc, sl, skssqq,
//          skssqz}]}]}}.
inline constexpr const char* kCodePayTaxAsync = "J026";
inline constexpr const char* kCodePayTaxSigned = "J053";
inline constexpr const char* kCodePaymentResult = "J023";
inline constexpr const char* kPaymentWaiting = "10042";
inline constexpr const char* kPaymentUnknown = "10043";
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
// The declaration password's change, on the second file channel:
//   "6029" head nsrsbh (the company's taxpayer number), ymm and xmm (the MD5
//          texts, 32 lower-case hexadecimal characters, of the old and the
//          new declaration password; never kept or logged), no files: 0 and
//          the new password kept (as the register keeps it) when the old one
//          is the company's, kOldDeclarePasswordWrong when it is not (or the
//          company has none), kTaxOfficeRefused for a company the office does
//          not know or a value that is no MD5 text.
inline constexpr const char* kCodeChangeDeclarePassword = "6029";
inline constexpr const char* kHeadOldPasswordDigest = "ymm";
inline constexpr const char* kHeadNewPasswordDigest = "xmm";
inline constexpr int kOldDeclarePasswordWrong = 2;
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
// The dynamic-password services, answered from the office's dynamic-password
// store; a refusal is an answer {"errorCode": "10042" or "10043",
// "errorMessage"}:
//   "J040" {djxh, nsrsbh}: sends the company a new six-digit code (a line in
//          the office's log, the code in its outbox: taxoffice --outbox
//          NSRSBH), valid for 300 seconds and one use; another within 60
//          seconds is refused "10042" "请勿频繁获取动态密码。";
//   "J041" {djxh, nsrsbh, sjdtm, password, yblsh}: the latest open code and
//          the company's filing password: data, a fresh access token; a wrong
//          or spent code "10043" "动态密码错误或已过期。", a wrong password
//          "10043" "网报密码错误。" (five wrong tries spend the code);
//   "J076" {djxh, yblsh}: data "Y" while the filing password is the initial one, else "N".
// A djxh and nsrsbh that do not name one company are refused "10043".
inline constexpr const char* kCodeSendDynamicPassword = "J040";
inline constexpr const char* kCodeCheckDynamicPassword = "J041";
inline constexpr const char* kCodeInitialPassword = "J076";
inline constexpr const char* kDynamicPasswordRefused = "10042";
inline constexpr const char* kDynamicPasswordWrong = "10043";
// The pass-through route of the client's HTTP client: POST kPassThroughPath +
// code, the body the service's JSON request, the company named by the
// headers DJXH and NSRSBH. A JSON service above answers as its JSON channel
// would (the response text; a refusal {"success": false, "errorCode",
// "errorMessage"}); an unknown code gives 404 with such a reason.
inline constexpr const char* kPassThroughPath = "/quillon/api/";
// The head value that names the company a "J" request is made for.
inline constexpr const char* kHeadNsrsbh = "nsrsbh";
// The file of a media file (a zip) that holds the data of a "J042" answer.
inline constexpr const char* kMediaHdxxFile = "hdxx.json";

// The answer of "6022": the head file, which the client skips, and one
// feedback package named <digest>_<WYSBH>.zip holding one XML business file.
inline constexpr const char* kFeedbackHeadFile = "SB_HEAD.xml";
inline constexpr const char* kFeedbackDeclarationFile = "SB_FK.xml";
inline constexpr const char* kFeedbackVoidFile = "SB_ZFFK.xml";
// Beside the declaration result of an accepted declaration whose tax was paid
// for (deducted in whole or part, or waiting for the bank): <taxML><kkfkbody>
// <kkfkmx> jywysbh, sfcg (0 unpaid or paid in part, 1 paid, 5 waiting), fkxx,
// ykkhj (the tax due, yuan), ykje (the tax paid) </kkfkmx></kkfkbody></taxML>;
// the "6023" answer holds the same as its member "kkfkbody".
inline constexpr const char* kFeedbackPaymentFile = "KK_FK.xml";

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
