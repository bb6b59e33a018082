// The home page's start-up duties that depend on the company: the
// department number asked of a company that declares by department, the
// regional reset of the persons' report state, and the persons cell's
// count lines; each start is a showing of the home page.

#include "AppEntryFixture.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/UI/MessageQueue.h"
#include "Shell/f_FlowGridCell.h"

namespace {

const QString kResetText = QStringLiteral(
    "由于国地税机构的合并，【人员信息采集】中已报送过的员工需要重新报送，请尽快进行报送以免影响相关业务办理。");

class HomePageDuties : public AppEntry {
 protected:
  void SetUp() override {
    AppEntry::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartRegistered());
    company = GlobalVars()->GetCurrentKjywr();
    ASSERT_TRUE(company);
    GetSubAppInfo()->WriteConfigText(company->GetNSRSBH(), QStringLiteral("cryptType"), QStringLiteral("0006"));
    Shown();
  }
  void TearDown() override {
    company = nullptr;
    AppEntry::TearDown();
  }
  static void Platform(const QString& key, const QString& value) {
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), key, value);
  }
  // One start of the client as far as the home page goes: it is shown again
  // and its duties after the showing run.
  TCustomForm* Start() {
    if (TCustomForm* shown = FormWith(QStringLiteral("grdViewers"))) shown->Hide();
    TFormDriver::Show(frame);
    EXPECT_TRUE(client->ShowFrmView(0, QString()));
    TFormDriver::ProcessMessages();
    TFormDriver::ProcessMessages();
    return FormWith(QStringLiteral("grdViewers"));
  }
  // The company's own record in the database.
  QString CompanyColumn(const char* column) {
    return Scalar(QStringLiteral("SELECT %1 FROM KJYWRXXBMFB WHERE KJYWRID = %2")
                      .arg(QString::fromLatin1(column))
                      .arg(company->GetKJYWRID()));
  }
  static QString Scalar(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString();
    return query->IsEmpty() ? QString() : query->Fields(0)->AsString();
  }
  static void Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    command->SetSQL(sql);
    ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
  }
  // Persons of a company with their report and verification states.
  static void AddPersons(int32_t companyId, int count, const char* sent, const char* verified) {
    QStringList rows;
    for (int n = 1; n <= count; ++n)
      rows << QStringLiteral("(%1, 'P%2', '人员%2', '201', '1101011990030%3', 'R%2', 'A%2', '%4', '%5')")
                  .arg(companyId)
                  .arg(n)
                  .arg(n, 5, 10, QLatin1Char('0'))
                  .arg(QLatin1String(sent), QLatin1String(verified));
    Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, ZZRDJXH, ZZRDZDAH, SBZT, RZZT) "
                        "VALUES ") +
         rows.join(QLatin1Char(',')));
    TaxNsrManager()->Reset();
  }

  // The company's record as the company manager lists it.
  static IntfPtr<IKjywrInfo> Listed(int32_t id) {
    IntfPtr<IKjywrInfos> companies;
    DKDJCompanyManager()->GetAllCompanies(companies);
    const int32_t index = companies ? companies->IndexOfKJYWRID(id) : -1;
    return index < 0 ? IntfPtr<IKjywrInfo>() : companies->GetKjywrInfo(index);
  }

  IntfPtr<IKjywrInfo> company;
};

// --- the department number

TEST_F(HomePageDuties, ACompanyDeclaringByDepartmentIsAskedForItsNumberAtEachStartUntilItHasOne) {
  // The register's company filed for declaring by department; registering gave it no number.
  ASSERT_EQ(company->GetValue(QStringLiteral("FBMSBBABZ")), QStringLiteral("1"));
  ASSERT_EQ(company->GetValue(QStringLiteral("BMBH")).trimmed(), QString());
  int asked = 0;
  QString title;
  // The first two starts close the dialog unanswered; the third one sets the number.
  const auto answer = [&](const QString& number) {
    WhenShown(QStringLiteral("edtBMBH"), [&, number](TCustomForm* dialog) {
      ++asked;
      title = TFormDriver::Find<TLabel>(dialog, QStringLiteral("lblSysTitle"))->Caption();
      if (asked == 1) TFormDriver::SavePng(dialog, QStringLiteral("Shell-StartSetBMBH.png"));
      if (number.isEmpty()) {
        dialog->SetModalResult(mrCancel);
        return;
      }
      TFormDriver::Find<TControl>(dialog, QStringLiteral("edtBMBH"))->SetText(number);
      TFormDriver::Click(TFormDriver::Find<TControl>(dialog, QStringLiteral("btnSave")));
    });
  };
  answer(QString());
  ASSERT_TRUE(Start());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(title, QStringLiteral("多部门编号管理"));
  answer(QString());
  Start();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(CompanyColumn("BMBH"), QString());

  answer(QStringLiteral("12"));
  Start();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(CompanyColumn("BMBH"), QStringLiteral("12"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||部门设置成功。")));
  // With its number the company is not asked again.
  answer(QString());
  Start();
  TFormDriver::ProcessMessages();
  EXPECT_EQ(asked, 3);
}

TEST_F(HomePageDuties, ACompanyNotDeclaringByDepartmentIsNeverAsked) {
  company->SetValue(QStringLiteral("FBMSBBABZ"), QStringLiteral("0"));
  bool asked = false;
  WhenShown(QStringLiteral("edtBMBH"), [&](TCustomForm* dialog) {
    asked = true;
    dialog->SetModalResult(mrCancel);
  });
  Start();
  Start();
  EXPECT_FALSE(asked);
}

// --- the regional reset of the persons' report state

TEST_F(HomePageDuties, TheRegionalResetRunsInItsRegionsAndEditionAndNotAgain) {
  company->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));  // no department question in the way
  const int32_t id = company->GetKJYWRID();
  AddPersons(id, 3, "1", "1");
  AddPersons(id + 7, 2, "1", "1");  // another company's persons
  const auto sentOf = [](int32_t owner) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = %1 AND SBZT = '1' AND RZZT = '1' "
                                 "AND ZZRDJXH <> '' AND ZZRDZDAH <> ''")
                      .arg(owner))
        .toInt();
  };
  const QString marker = QStringLiteral("IsShowCXBS");
  const auto storedMarker = [&] {
    return GetSubAppInfo()->ReadUserConfigText(company->GetNSRSBH(), marker, QString());
  };

  // Rows that must not reset: another region, or the region in another edition.
  struct TCase {
    const char* region;
    const char* edition;
    bool resets;
  };
  // clang-format off
  const TCase cases[] = {
      {"110000", "1", false},  // not one of the two regions
      {"440300", "0", false},  // the region, not the edition
      {"440300", "1", true},   // Shenzhen's code in edition 1
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " edition " + c.edition);
    Platform(QStringLiteral("Region"), QLatin1String(c.region));
    Platform(QStringLiteral("InnerVerType"), QLatin1String(c.edition));
    Start();
    const QStringList shown = Shown();
    EXPECT_EQ(shown.contains(QStringLiteral("ShowInfo||") + kResetText), c.resets) << shown.join(u'\n').toStdString();
    EXPECT_EQ(sentOf(id), c.resets ? 0 : 3);
    EXPECT_EQ(storedMarker(), c.resets ? QStringLiteral("1") : QString());
  }
  EXPECT_EQ(sentOf(id + 7), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = %1 AND SBZT = '0' AND RZZT = '0' "
                                  "AND ZZRDJXH = '' AND ZZRDZDAH = ''")
                       .arg(id)),
            QStringLiteral("3"));
  // The store was reloaded: the reset persons count as unsent.
  EXPECT_EQ(TaxNsrManager()->GetUnsentCount(), 3);

  // The persons sent again stay sent at the next start: the reset is done for this company.
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET SBZT = '1', RZZT = '1', ZZRDJXH = 'R', ZZRDZDAH = 'A' WHERE KJYWRID = %1")
           .arg(id));
  Start();
  EXPECT_FALSE(Shown().contains(QStringLiteral("ShowInfo||") + kResetText));
  EXPECT_EQ(sentOf(id), 3);
}

TEST_F(HomePageDuties, EveryCompanyGetsTheRegionalResetOnce) {
  company->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));
  Platform(QStringLiteral("Region"), QStringLiteral("440300"));
  Platform(QStringLiteral("InnerVerType"), QStringLiteral("1"));
  const IntfPtr<IKjywrInfo> a = Listed(company->GetKJYWRID());
  ASSERT_TRUE(a);
  a->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));
  AddPersons(a->GetKJYWRID(), 2, "1", "1");
  Start();
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||") + kResetText));

  // A second company, registered beside the first, gets its own reset at its first start.
  const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
  IntfPtr<IDKDJRegisteInfo> info;
  manager->NewRegisteInfo(info);
  info->SetKJYWRBM(QStringLiteral("110108000000002"));
  info->SetSBMS(1);
  IntfPtr<IKjywrInfo> b;
  manager->RegisteCompany(info.get(), nullptr, b);
  ASSERT_TRUE(b) << manager->GetLastError()->GetText().toStdString();
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET SBZT = '1', RZZT = '1', ZZRDJXH = 'R', ZZRDZDAH = 'A' WHERE KJYWRID = %1")
           .arg(a->GetKJYWRID()));
  AddPersons(b->GetKJYWRID(), 3, "1", "1");
  GetSubAppInfo()->WriteConfigText(b->GetNSRSBH(), QStringLiteral("cryptType"), QStringLiteral("0006"));
  const auto unsentOf = [](int32_t owner) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = %1 AND SBZT = '0'").arg(owner));
  };
  GlobalVars()->SetCurrentKjywr(b.get());
  Start();
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||") + kResetText));
  EXPECT_EQ(unsentOf(b->GetKJYWRID()), QStringLiteral("3"));
  EXPECT_EQ(unsentOf(a->GetKJYWRID()), QStringLiteral("0"));

  // Back at the first company, nothing is reset again.
  GlobalVars()->SetCurrentKjywr(a.get());
  Start();
  EXPECT_FALSE(Shown().contains(QStringLiteral("ShowInfo||") + kResetText));
  EXPECT_EQ(unsentOf(a->GetKJYWRID()), QStringLiteral("0"));
}

TEST_F(HomePageDuties, AFailedResetIsTriedAgainAtTheNextStart) {
  company->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));
  Platform(QStringLiteral("Region"), QStringLiteral("640100"));
  Platform(QStringLiteral("InnerVerType"), QStringLiteral("1"));
  AddPersons(company->GetKJYWRID(), 2, "1", "1");
  // The persons' table refuses the update for this start.
  Exec(
      QStringLiteral("CREATE TRIGGER RefuseReset BEFORE UPDATE ON NSRJCXXZB BEGIN SELECT RAISE(ABORT, 'locked'); "
                     "END"));
  Start();
  EXPECT_FALSE(Shown().contains(QStringLiteral("ShowInfo||") + kResetText));
  EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(company->GetNSRSBH(), QStringLiteral("IsShowCXBS"), QString()),
            QString());
  Exec(QStringLiteral("DROP TRIGGER RefuseReset"));
  Start();
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||") + kResetText));
  EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(company->GetNSRSBH(), QStringLiteral("IsShowCXBS"), QString()),
            QStringLiteral("1"));
}

// --- the persons cell

// The persons cell's lines: its description, then the two counts.
struct TCellLine {
  QString Caption;
  bool Visible;
};

QList<TCellLine> PersonsCellLines(TCustomForm* page) {
  QList<TCellLine> lines;
  auto* grid = TFormDriver::Find<TWinControl>(page, QStringLiteral("grdViewers"));
  for (int i = 0; grid && i < grid->ControlCount(); ++i) {
    // The cells are the shell's flow cells: the persons cell is the one captioned so.
    auto* cell = static_cast<TFlowGridCell*>(grid->Controls(i));
    const IntfPtr<IFlowCell> flow = cell->GetFlowCell();
    if (!flow || flow->GetCaption() != QStringLiteral("人员信息采集") || !flow->GetSubList()) continue;
    const IntfPtr<ISubList> list = flow->GetSubList();
    for (int k = 0; k < list->Count(); ++k) lines.append({list->Items(k)->GetCaption(), list->Items(k)->GetVisible()});
  }
  return lines;
}

TEST_F(HomePageDuties, ThePersonsCellShowsItsCountsOnceOneDoesNotBeginWithZero) {
  company->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));
  TCustomForm* page = Start();
  ASSERT_TRUE(page);
  // The lines follow the counts at each refresh after a login.
  const auto refresh = [page] {
    PostMessage(page->Handle(), 1044, 0, 0);
    TFormDriver::ProcessMessages();
  };
  refresh();
  QList<TCellLine> lines = PersonsCellLines(page);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].Visible);
  EXPECT_EQ(lines[1].Caption, QStringLiteral("0人实名认证未通过"));
  EXPECT_EQ(lines[2].Caption, QStringLiteral("0人未报送"));
  EXPECT_FALSE(lines[1].Visible);
  EXPECT_FALSE(lines[2].Visible);

  // Ten persons not sent: the count begins with "1", not "0".
  AddPersons(company->GetKJYWRID(), 10, "0", "0");
  refresh();
  lines = PersonsCellLines(page);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_FALSE(lines[0].Visible);
  EXPECT_EQ(lines[1].Caption, QStringLiteral("0人实名认证未通过"));
  EXPECT_EQ(lines[2].Caption, QStringLiteral("10人未报送"));
  EXPECT_TRUE(lines[1].Visible);
  EXPECT_TRUE(lines[2].Visible);
  TFormDriver::SavePng(page, QStringLiteral("Shell-HomePagePersonsCounts.png"));
}

}  // namespace
