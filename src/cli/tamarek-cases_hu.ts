<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>backup</name>
    <message>
        <source> (the backup folder)</source>
        <translation> (a mentési mappa)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 nem mappa</translation>
    </message>
    <message>
        <source> (reading the backup folder)</source>
        <translation> (a mentési mappa olvasása közben)</translation>
    </message>
    <message>
        <source>%1 is the backup %2 itself; a backup is not taken into the folder of its own source, where it could replace or remove it</source>
        <translation>%1 azonos a(z) %2 mentéssel; mentés nem készül a saját forrásának mappájába, ahol felülírhatná vagy törölhetné azt</translation>
    </message>
    <message>
        <source>%1 already exists (a backup taken in the same second); it was left as it is and no new backup was written</source>
        <translation>%1 már létezik (ugyanabban a másodpercben készült mentés); változatlanul maradt, és új mentés nem készült</translation>
    </message>
    <message>
        <source>; no backup was written</source>
        <translation>; mentés nem készült</translation>
    </message>
    <message>
        <source>%1: %2 (creating the copy)%3</source>
        <translation>%1: %2 (a másolat létrehozása közben)%3</translation>
    </message>
    <message>
        <source>%1: the copy read back differs from the case file at byte %2%3</source>
        <translation>%1: a visszaolvasott másolat eltér az ügyfájltól (az eltérés helye: %2. bájt)%3</translation>
    </message>
    <message>
        <source> (removing an old backup; the new backup %1 was written)</source>
        <translation> (egy régi mentés törlése közben; az új mentés elkészült: %1)</translation>
    </message>
    <message>
        <source>%1: %2 (flushing the folder after writing %3)</source>
        <translation>%1: %2 (a mappa lemezre írása közben, %3 elkészülte után)</translation>
    </message>
</context>
<context>
    <name>sync</name>
    <message>
        <source>position %1 is missing</source>
        <translation>hiányzik belőle a(z) %1. pozíció</translation>
    </message>
    <message>
        <source>positions %1 to %2 are missing</source>
        <translation>hiányoznak belőle a(z) %1–%2. pozíciók</translation>
    </message>
    <message>
        <source>only the bytes outside its fields</source>
        <translation>csak a mezőkön kívüli bájtok</translation>
    </message>
    <message>
        <source>its bytes are not those sent</source>
        <translation>a bájtjai nem az elküldöttek</translation>
    </message>
    <message>
        <source>it differs from the record sent in %1</source>
        <translation>eltér az elküldött rekordtól, ezekben: %1</translation>
    </message>
    <message>
        <source>desk %1: the case file does not continue what was sent: the record at position %2 is not the one sent (%3); nothing was sent</source>
        <translation>%1 pult: az ügyfájl nem a korábban elküldöttek folytatása: a(z) %2. pozíción álló rekord nem az, amelyik el lett küldve (%3); semmi sem lett elküldve</translation>
    </message>
    <message>
        <source>desk %1: the case file does not continue what was sent: it holds %2 whole record but %3 were sent, so %4 from it; nothing was sent</source>
        <translation>%1 pult: az ügyfájl nem a korábban elküldöttek folytatása: %2 teljes rekordot tartalmaz, de már %3 rekord el lett küldve, így %4; semmi sem lett elküldve</translation>
    </message>
    <message>
        <source>desk %1: the case file does not continue what was sent: it holds %2 whole records but %3 were sent, so %4 from it; nothing was sent</source>
        <translation>%1 pult: az ügyfájl nem a korábban elküldöttek folytatása: %2 teljes rekordot tartalmaz, de már %3 rekord el lett küldve, így %4; semmi sem lett elküldve</translation>
    </message>
    <message>
        <source>the desk ID is empty</source>
        <translation>a pultazonosító üres</translation>
    </message>
    <message>
        <source>the desk ID is longer than %1 bytes</source>
        <translation>a pultazonosító hosszabb %1 bájtnál</translation>
    </message>
    <message>
        <source>the desk ID holds a control character</source>
        <translation>a pultazonosító vezérlőkaraktert tartalmaz</translation>
    </message>
    <message>
        <source>sent %1 case; %2 held for desk %3</source>
        <translation>%1 ügy elküldve; a központ %2 ügyet tárol (pult: %3)</translation>
    </message>
    <message>
        <source>sent %1 cases; %2 held for desk %3</source>
        <translation>%1 ügy elküldve; a központ %2 ügyet tárol (pult: %3)</translation>
    </message>
    <message>
        <source>watching %1 for desk %2</source>
        <translation>%1 figyelése (pult: %2)</translation>
    </message>
    <message>
        <source>stopped; %1 held for desk %2</source>
        <translation>leállítva; a központ %1 ügyet tárol (pult: %2)</translation>
    </message>
    <message>
        <source>database reachable again</source>
        <translation>az adatbázis ismét elérhető</translation>
    </message>
    <message>
        <source>the case file can be read again</source>
        <translation>az ügyfájl ismét olvasható</translation>
    </message>
    <message>
        <source>database unreachable: %1; trying again</source>
        <translation>az adatbázis nem érhető el: %1; újabb próbálkozás következik</translation>
    </message>
    <message>
        <source>cannot read the case file %1: %2; trying again</source>
        <translation>az ügyfájl nem olvasható (%1): %2; újabb próbálkozás következik</translation>
    </message>
    <message>
        <source>the database&apos;s tables are of version %1; this tamarek-cases knows version %2</source>
        <translation>az adatbázis táblái %1. verziójúak; ez a tamarek-cases a(z) %2. verziót ismeri</translation>
    </message>
    <message>
        <source>the connection string (--db) is not valid</source>
        <translation>a kapcsolódási karakterlánc (--db) érvénytelen</translation>
    </message>
    <message>
        <source>a keyword has no &quot;=&quot; after it</source>
        <translation>egy kulcsszó után hiányzik az &quot;=&quot;</translation>
    </message>
    <message>
        <source>a quoted value has no closing quote</source>
        <translation>egy idézőjeles értékből hiányzik a záró idézőjel</translation>
    </message>
    <message>
        <source>it names an option libpq does not know</source>
        <translation>olyan beállítást nevez meg, amelyet a libpq nem ismer</translation>
    </message>
    <message>
        <source>a &quot;%&quot; is not followed by two hexadecimal digits</source>
        <translation>egy &quot;%&quot; jel után nem két hexadecimális számjegy áll</translation>
    </message>
    <message>
        <source>it holds %00, which no value may hold</source>
        <translation>%00 szerepel benne, ami egyetlen értékben sem állhat</translation>
    </message>
    <message>
        <source>an IPv6 host address has no closing &quot;]&quot;</source>
        <translation>egy IPv6-os gépcímből hiányzik a záró &quot;]&quot;</translation>
    </message>
    <message>
        <source>an IPv6 host address is empty</source>
        <translation>egy IPv6-os gépcím üres</translation>
    </message>
    <message>
        <source>a URI parameter has a second &quot;=&quot;</source>
        <translation>egy URI-paraméterben két &quot;=&quot; is áll</translation>
    </message>
    <message>
        <source>a URI parameter has no &quot;=&quot;</source>
        <translation>egy URI-paraméterből hiányzik az &quot;=&quot;</translation>
    </message>
    <message>
        <source>a URI parameter names an option libpq does not know</source>
        <translation>egy URI-paraméter olyan beállítást nevez meg, amelyet a libpq nem ismer</translation>
    </message>
    <message>
        <source>out of memory while reading it</source>
        <translation>elfogyott a memória az olvasása közben</translation>
    </message>
    <message>
        <source>an unexpected character at position %1 of the URI</source>
        <translation>váratlan karakter az URI %1. pozícióján</translation>
    </message>
    <message>
        <source>an unexpected character in the URI</source>
        <translation>váratlan karakter az URI-ban</translation>
    </message>
    <message>
        <source>the URI holds an &quot;@&quot; after its user name and password (in those, an &quot;@&quot; is written %40 and a &quot;/&quot; %2F)</source>
        <translation>az URI-ban a felhasználónév és a jelszó után is áll egy &quot;@&quot; (ezekben a &quot;@&quot; jelet %40, a &quot;/&quot; jelet %2F alakban kell írni)</translation>
    </message>
    <message>
        <source>database %1 on %2 port %3 as user %4</source>
        <translation>%1 adatbázis (gép: %2, port: %3, felhasználó: %4)</translation>
    </message>
    <message>
        <source>no memory for a database connection</source>
        <translation>nincs elég memória az adatbázis-kapcsolathoz</translation>
    </message>
    <message>
        <source>connect_timeout is not a whole number of seconds</source>
        <translation>a connect_timeout értéke nem egész számú másodperc</translation>
    </message>
    <message>
        <source>timeout expired</source>
        <translation>lejárt az időkorlát</translation>
    </message>
    <message>
        <source>cannot connect to %1: %2</source>
        <translation>nem sikerült kapcsolódni ehhez: %1: %2</translation>
    </message>
    <message>
        <source>the database refused a statement</source>
        <translation>az adatbázis visszautasított egy utasítást</translation>
    </message>
    <message>
        <source>the database refused to take the cases</source>
        <translation>az adatbázis nem fogadta az ügyeket</translation>
    </message>
    <message>
        <source>sending the cases failed</source>
        <translation>az ügyek elküldése nem sikerült</translation>
    </message>
    <message>
        <source>the database refused the cases</source>
        <translation>az adatbázis visszautasította az ügyeket</translation>
    </message>
    <message>
        <source>desk %1: %2; nothing was sent</source>
        <translation>%1 pult: %2; semmi sem lett elküldve</translation>
    </message>
    <message>
        <source>desk %1: the journal does not continue what was sent: %2; nothing was sent</source>
        <translation>%1 pult: a napló nem a korábban elküldöttek folytatása: %2; semmi sem lett elküldve</translation>
    </message>
    <message>
        <source>the entry sent last (entry %1) is not the one there</source>
        <translation>az utoljára elküldött bejegyzés (%1.) nem az, amelyik ott áll</translation>
    </message>
    <message>
        <source>it ends at byte %1 but %2 entries up to byte %3 were sent</source>
        <translation>a(z) %1. bájtnál véget ér, de már %2 bejegyzés el lett küldve a(z) %3. bájtig</translation>
    </message>
    <message>
        <source>sent %1 journal entry; %2 held for desk %3</source>
        <translation>%1 naplóbejegyzés elküldve; a központ %2 bejegyzést tárol (pult: %3)</translation>
    </message>
    <message>
        <source>sent %1 journal entries; %2 held for desk %3</source>
        <translation>%1 naplóbejegyzés elküldve; a központ %2 bejegyzést tárol (pult: %3)</translation>
    </message>
    <message>
        <source>the desk ID is not valid UTF-8</source>
        <translation>a pultazonosító nem érvényes UTF-8</translation>
    </message>
    <message>
        <source>stopped before the first sync; the cases held for desk %1 are not known</source>
        <translation>leállítva az első küldés előtt; nem tudni, hány ügyet tárol a központ (pult: %1)</translation>
    </message>
    <message>
        <source>%1; trying again</source>
        <translation>%1; újabb próbálkozás következik</translation>
    </message>
</context>
<context>
    <name>tamarek-cases</name>
    <message>
        <source>backup needs a DEST_FOLDER</source>
        <translation>a backup parancsnak meg kell adni a célmappát (DEST_FOLDER)</translation>
    </message>
    <message>
        <source>backup: %1: %2 cases, %3 bytes, equal to the case file as written, flushed to the disk</source>
        <translation>mentés: %1: %2 ügy, %3 bájt, írás közben egyeztetve az ügyfájllal, lemezre írva</translation>
    </message>
    <message>
        <source>not copied: the partial record of %1 bytes at the end of %2 (the desk does not count it either)</source>
        <translation>nem másolva: a(z) %2 végén álló %1 bájtos csonka rekord (a Tamarek sem számolja)</translation>
    </message>
    <message>
        <source>removed: %1</source>
        <translation>törölve: %1</translation>
    </message>
    <message>
        <source>then remove DEST_FOLDER&apos;s oldest backups beyond N (the new one counted); files with other names are never touched, and only names that hold a real date and time count.</source>
        <translation>ezután törli a DEST_FOLDER legrégebbi mentéseit, hogy csak N maradjon (az újat is beleszámítva); más nevű fájlokhoz sosem nyúl, és csak a valódi dátumot és időpontot tartalmazó nevek számítanak.</translation>
    </message>
    <message>
        <source>option &apos;%1&apos;: &apos;%2&apos; is not a date written yyyy-mm-dd</source>
        <translation>a(z) &apos;%1&apos; kapcsoló: &apos;%2&apos; nem éééé-hh-nn alakban írt dátum</translation>
    </message>
    <message>
        <source>the range ends (--to %1) before it begins (--from %2)</source>
        <translation>az időszak vége (--to %1) korábbi a kezdeténél (--from %2)</translation>
    </message>
    <message>
        <source>option &apos;--claim&apos;: &apos;%1&apos; is none of the claims &quot;Csere&quot;, &quot;Visszavétel&quot; and &quot;Szervizbe átvétel&quot;</source>
        <translation>a(z) &apos;--claim&apos; kapcsoló: &apos;%1&apos; nem egyike az igényeknek (&quot;Csere&quot;, &quot;Visszavétel&quot;, &quot;Szervizbe átvétel&quot;)</translation>
    </message>
    <message>
        <source>only the cases dropped off on these days or between them, both included; DATE is yyyy-mm-dd.</source>
        <translation>csak az ezeken a napokon vagy közöttük leadott ügyek, mindkét napot beleértve; a DATE alakja éééé-hh-nn.</translation>
    </message>
    <message>
        <source>only the cases asking for this claim, &quot;Csere&quot;, &quot;Visszavétel&quot; or &quot;Szervizbe átvétel&quot;.</source>
        <translation>csak az ezt az igényt kérő ügyek: &quot;Csere&quot;, &quot;Visszavétel&quot; vagy &quot;Szervizbe átvétel&quot;.</translation>
    </message>
    <message>
        <source>is a named pipe (FIFO), not a regular file</source>
        <translation>nevesített cső (FIFO), nem közönséges fájl</translation>
    </message>
    <message>
        <source>is a character device, not a regular file</source>
        <translation>karakteres eszköz, nem közönséges fájl</translation>
    </message>
    <message>
        <source>is a block device, not a regular file</source>
        <translation>blokkos eszköz, nem közönséges fájl</translation>
    </message>
    <message>
        <source>is a socket, not a regular file</source>
        <translation>socket, nem közönséges fájl</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>nem közönséges fájl</translation>
    </message>
    <message>
        <source>every whole record, in file order, as CSV.</source>
        <translation>minden teljes rekord, a fájlbeli sorrendben, CSV-ként.</translation>
    </message>
    <message>
        <source>every record that --serial TEXT or --name TEXT finds, in file order, as CSV: every match, not only the last one, which the desk shows.</source>
        <translation>minden rekord, amelyet a --serial TEXT vagy a --name TEXT megtalál, a fájlbeli sorrendben, CSV-ként: minden találat, nem csak az utolsó, amelyet a Tamarek mutat.</translation>
    </message>
    <message>
        <source>sends the cases the head office&apos;s PostgreSQL database does not hold yet for desk ID, each exactly once, and says how many it sent and how many the database now holds for the desk. The tables are created on first use. A file that does not continue what was sent is refused and nothing sent.</source>
        <translation>elküldi azokat az ügyeket, amelyek az ID pulttól még nincsenek meg a központ PostgreSQL-adatbázisában, mindegyiket pontosan egyszer, és kiírja, hányat küldött el, és hányat tárol most az adatbázis a pulttól. A táblák az első használatkor jönnek létre. Ha a fájl nem a korábban elküldöttek folytatása, a parancs elutasítja, és semmit sem küld el.</translation>
    </message>
    <message>
        <source>every problem in a receipt layout, one a line: where it is (line:column), the key at fault and what was expected. Here FILE is the layout; without it, &quot;Project1.rav&quot; in the current directory.</source>
        <translation>a nyugta elrendezésének minden hibája, soronként egy: a helye (sor:oszlop), a hibás kulcs és az, amit ott vár. Itt a FILE az elrendezés; ha nincs megadva, az aktuális mappában lévő &quot;Project1.rav&quot;.</translation>
    </message>
    <message>
        <source>the manager&apos;s report on one A4 page, in Hungarian: the number of cases and of each claim, a chart of the cases per month by claim, the ten products (SKUs) with the most cases and the customers with more than one case (the same phone digits), with their serial numbers and dates. No case is no failure: the report says so.</source>
        <translation>a vezetői jelentés egy A4-es oldalon, magyarul: az ügyek száma összesen és igényenként, az ügyek havi diagramja igények szerint, a tíz legtöbb ügyet adó termék (SKU) és a több üggyel jelentkező ügyfelek (azonos telefonszám-számjegyek alapján), sorszámaikkal és dátumaikkal. Ha nincs ügy, az nem hiba: a jelentés ezt írja ki.</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>nincs megadva parancs</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>ismeretlen kapcsoló: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>ismeretlen parancs: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Próbálja meg: &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>the command was stopped by an unexpected failure</source>
        <translation>a parancs váratlan hiba miatt leállt</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>a kimenetet nem sikerült kiírni</translation>
    </message>
    <message>
        <source>out of memory; the command was stopped</source>
        <translation>elfogyott a memória; a parancs leállt</translation>
    </message>
    <message>
        <source>whole records: %1</source>
        <translation>teljes rekordok: %1</translation>
    </message>
    <message>
        <source>partial record at the end: %1 bytes at byte %2 (the desk does not count it; its next save writes over it)</source>
        <translation>csonka rekord a végén: %1 bájt, kezdőbájt: %2 (a Tamarek nem számolja; a következő mentése felülírja)</translation>
    </message>
    <message>
        <source>partial record at the end: none</source>
        <translation>csonka rekord a végén: nincs</translation>
    </message>
    <message>
        <source>records the desk would not have written: %1</source>
        <translation>rekordok, amelyeket a Tamarek nem írt volna: %1</translation>
    </message>
    <message>
        <source>records the desk would not have written: none</source>
        <translation>rekordok, amelyeket a Tamarek nem írt volna: nincs</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a %2</source>
        <translation>a(z) &apos;%1&apos; kapcsoló után hiányzik az érték (%2)</translation>
    </message>
    <message>
        <source>unexpected word &apos;%1&apos;</source>
        <translation>váratlan szó: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>more than one FILE given (&apos;%1&apos;, &apos;%2&apos;)</source>
        <translation>egynél több FILE van megadva (&apos;%1&apos;, &apos;%2&apos;)</translation>
    </message>
    <message>
        <source>find needs %1 or %2</source>
        <translation>a find parancsnak meg kell adni ezek egyikét: %1 vagy %2</translation>
    </message>
    <message>
        <source>find takes one of %1 and %2, once</source>
        <translation>a find parancsnál a(z) %1 és a(z) %2 közül csak az egyik adható meg, egyszer</translation>
    </message>
    <message>
        <source>the records whose serial number, written in decimal (a &quot;-&quot; before a negative number, no leading zeros), is TEXT exactly: &quot;7&quot; finds serial 7, &quot;07&quot; and &quot; 7&quot; find nothing.</source>
        <translation>azok a rekordok, amelyek sorszáma tízes számrendszerben leírva (negatív számnál &quot;-&quot; jellel, vezető nullák nélkül) pontosan TEXT: a &quot;7&quot; a 7-es sorszámot találja meg, a &quot;07&quot; és a &quot; 7&quot; semmit.</translation>
    </message>
    <message>
        <source>the records whose name contains TEXT, where only the letters a to z count as equal to A to Z: &quot;kov&quot; finds Kovács and KOVÁCS, &quot;ács&quot; finds Kovács but not KOVÁCS. An empty TEXT finds nothing.</source>
        <translation>azok a rekordok, amelyek nevében szerepel a TEXT, ahol csak az a–z betűk számítanak azonosnak az A–Z betűkkel: a &quot;kov&quot; megtalálja a Kovács és a KOVÁCS nevet, az &quot;ács&quot; a Kovács nevet igen, a KOVÁCS nevet nem. Az üres TEXT semmit sem talál.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>the last two of a list of commands</comment>
        <translation>%1 és %2</translation>
    </message>
    <message>
        <source>list and find write UTF-8 CSV (RFC 4180) with a header row and the columns</source>
        <translation>A list és a find UTF-8 kódolású CSV-t ír (RFC 4180), fejlécsorral és ezekkel az oszlopokkal:</translation>
    </message>
    <message>
        <source>Rows end with CR LF and are in file order (find: every match, not only the last). datum is yyyy-mm-dd. A field holding a comma, a double quote or a line break is put in double quotes; the fault description (hiba) keeps its CR LF line breaks inside its quotes.</source>
        <translation>A sorok CR LF-fel végződnek, és a fájlbeli sorrendben követik egymást (find: minden találat, nem csak az utolsó). A datum alakja éééé-hh-nn. A vesszőt, idézőjelet vagy sortörést tartalmazó mező idézőjelek közé kerül; a hibaleírás (hiba) CR LF sortörései az idézőjeleken belül maradnak.</translation>
    </message>
    <message>
        <source>With --xlsx FILE, list and find write an .xlsx workbook to FILE instead, in the same columns: a bold header row that stays in view, with an autofilter; sorszam a number, datum a date shown yyyy-mm-dd, hiba with its lines in a wrapped cell; columns as wide as their cells. FILE is replaced only once the workbook is whole.</source>
        <translation>A --xlsx FILE megadásakor a list és a find ehelyett .xlsx munkafüzetet ír a FILE fájlba, ugyanezekkel az oszlopokkal: félkövér fejlécsor, amely görgetéskor is látható marad, automatikus szűrővel; a sorszam szám, a datum éééé-hh-nn alakban megjelenő dátum, a hiba sorai tördelt cellában; minden oszlop olyan széles, mint a cellái. A FILE csak akkor cserélődik le, amikor a munkafüzet elkészült.</translation>
    </message>
    <message>
        <source>the command line is wrong, the case file (layout-check: the layout) cannot be read or is no regular file (a named pipe or a device is refused unread), or the report, the workbook or the backup cannot be written. The reason is on standard error, in the case file&apos;s error texts (&quot;File not found&quot;, &quot;File access denied&quot;, &quot;Disk full&quot;, &quot;Read beyond end of file&quot;, &quot;I/O error 21&quot;, ...). sync: the database could not be reached or refused the cases; nothing of the batch is kept. Any command: it was stopped by what it did not expect (memory ran out, ...), in one line.</source>
        <translation>hibás a parancssor, az ügyfájl (layout-check: az elrendezés) nem olvasható vagy nem közönséges fájl (a nevesített csövet és az eszközt olvasás nélkül elutasítja), vagy a jelentés, a munkafüzet vagy a mentés nem írható. Az ok a szabványos hibakimeneten olvasható, az ügyfájl hibaszövegeivel (&quot;File not found&quot;, &quot;File access denied&quot;, &quot;Disk full&quot;, &quot;Read beyond end of file&quot;, &quot;I/O error 21&quot;, ...). sync: az adatbázis nem volt elérhető, vagy visszautasította az ügyeket; a kötegből semmi sem marad meg. Bármely parancs: váratlan ok állította le (elfogyott a memória, ...), ezt egy sor jelzi.</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Használat:</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Parancsok:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Kapcsolók:</translation>
    </message>
    <message>
        <source>show this help and stop.</source>
        <translation>kiírja ezt a súgót, és kilép.</translation>
    </message>
    <message>
        <source>what follows is the FILE, even if it begins with &quot;-&quot;.</source>
        <translation>ami utána következik, az a FILE, akkor is, ha &quot;-&quot; jellel kezdődik.</translation>
    </message>
    <message>
        <source>--serial=TEXT and --name=TEXT may also be written with &quot;=&quot;.</source>
        <translation>A --serial=TEXT és a --name=TEXT &quot;=&quot; jellel is írható.</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Kilépési kód:</translation>
    </message>
    <message>
        <source>%1: no problems</source>
        <translation>%1: nincs hiba</translation>
    </message>
    <message>
        <source>write the workbook FILE, not CSV.</source>
        <translation>CSV helyett a FILE munkafüzetet írja.</translation>
    </message>
    <message>
        <source>%1: length byte %2 is beyond the field&apos;s capacity of %3</source>
        <translation>%1: a hosszbájt (%2) nagyobb a mező kapacitásánál (%3)</translation>
    </message>
    <message>
        <source>fogyigeny: &quot;%1&quot; is none of the three claims</source>
        <translation>fogyigeny: &quot;%1&quot; nem a három igény egyike</translation>
    </message>
    <message>
        <source>datum: %1 is not a finite number</source>
        <translation>datum: %1 nem véges szám</translation>
    </message>
    <message>
        <source>datum: %1 is outside years 1 to 9999</source>
        <translation>datum: %1 kívül esik az 1–9999. éveken</translation>
    </message>
    <message>
        <source>datum: %1 has a time of day</source>
        <translation>datum: %1 időpontot is tartalmaz</translation>
    </message>
    <message>
        <source>option &apos;-o&apos;: &apos;%1&apos; names no .pdf or .png file</source>
        <translation>a(z) &apos;-o&apos; kapcsoló: &apos;%1&apos; nem .pdf vagy .png fájl neve</translation>
    </message>
    <message>
        <source>the report&apos;s file, a PDF or a PNG image by its name; without -o, &quot;jelentes.pdf&quot; in the current directory. A file of that name is replaced only once the new report is whole on the disk.</source>
        <translation>a jelentés fájlja, a neve szerint PDF vagy PNG kép; -o nélkül az aktuális mappában lévő &quot;jelentes.pdf&quot;. Az azonos nevű fájl csak akkor cserélődik le, amikor az új jelentés teljes egészében a lemezen van.</translation>
    </message>
    <message>
        <source>sync needs %1 %2</source>
        <translation>a sync parancsnak meg kell adni ezt: %1 %2</translation>
    </message>
    <message>
        <source>the desk whose cases these are: a short name such as budapest-1.</source>
        <translation>a pult, amelyhez az ügyek tartoznak: rövid név, például budapest-1.</translation>
    </message>
    <message>
        <source>the head office&apos;s database: a libpq connection string or URI; libpq&apos;s environment variables and password file work as usual.</source>
        <translation>a központ adatbázisa: libpq kapcsolódási karakterlánc vagy URI; a libpq környezeti változói és jelszófájlja a szokásos módon működnek.</translation>
    </message>
    <message>
        <source>then keeps going: a case saved at the desk reaches the database within a second; it waits for a database that went away, and SIGTERM or Ctrl+C stop it between batches. One line for each change of state.</source>
        <translation>ezután tovább fut: a pultnál mentett ügy egy másodpercen belül az adatbázisba kerül; megvárja az elérhetetlenné vált adatbázist, és a SIGTERM vagy a Ctrl+C két köteg között állítja le. Minden állapotváltozásról egy sort ír.</translation>
    </message>
    <message>
        <source>the number of whole records, the size of a partial record at the end of the file, and each record that the desk would not have written: a text whose length byte is beyond its field, a claim other than &quot;Csere&quot;, &quot;Visszavétel&quot; and &quot;Szervizbe átvétel&quot;, a drop-off date with a time of day or outside years 1 to 9999. Then, when there is one, the journal beside it: its entries, the damaged ones, a torn tail, and each entry that is not applied (its digest is another case&apos;s, its case is not in the file, or it is a correction that voids nothing).</source>
        <translation>a teljes rekordok száma, a fájl végén álló csonka rekord mérete, és minden rekord, amelyet a Tamarek nem írt volna: olyan szöveg, amelynek hosszbájtja túlnyúlik a mezőjén, a &quot;Csere&quot;, a &quot;Visszavétel&quot; és a &quot;Szervizbe átvétel&quot; helyett más igény, időpontot is tartalmazó vagy az 1–9999. éveken kívül eső leadási dátum. Ezután, ha van, a mellette álló napló: a bejegyzései, a sérült bejegyzések, a csonka vég, és minden bejegyzés, amely nem érvényesül (a kivonata egy másik ügyé, az ügye nincs a fájlban, vagy olyan helyesbítés, amely semmit sem érvénytelenít).</translation>
    </message>
    <message>
        <source>one row per case, as CSV after the columns of list (or a workbook with --xlsx, the overdue rows filled red): its position, its state and settlement from the journal, whether it is overdue, each legal deadline&apos;s day, the day it was met and the days left, and the number of journal entries about it.</source>
        <translation>ügyenként egy sor, CSV-ként a list oszlopai után (a --xlsx kapcsolóval munkafüzetként, a lejárt határidejű sorok piros kitöltéssel): az ügy pozíciója, a napló szerinti állapota és rendezése, hogy lejárt-e a határideje, minden törvényes határidő napja, a teljesítés napja és a hátralévő napok, valamint az ügyről szóló naplóbejegyzések száma.</translation>
    </message>
    <message>
        <source>adds an entry to the journal of a case (refused when --serial names more than one case) and prints its number. KIND is sent-to-service (--service, --reference), back-from-service (--text), customer-told (--how, --what), closed (--settlement, --reason), note (--text) or correction (--voids, --reason).</source>
        <translation>bejegyzést ír egy ügy naplójába (elutasítja, ha a --serial több ügyet nevez meg), és kiírja a bejegyzés számát. A KIND lehet sent-to-service (szervizbe küldve: --service, --reference), back-from-service (visszajött a szervizből: --text), customer-told (az ügyfél értesítve: --how, --what), closed (lezárva: --settlement, --reason), note (megjegyzés: --text) vagy correction (helyesbítés: --voids, --reason).</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>the last two of a list</comment>
        <translation>%1 és %2</translation>
    </message>
    <message>
        <source>event needs a KIND: %1</source>
        <translation>az event parancsnak meg kell adni a bejegyzés fajtáját (KIND): %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no kind of entry; KIND is %2</source>
        <translation>&apos;%1&apos; nem bejegyzésfajta; a KIND lehet: %2</translation>
    </message>
    <message>
        <source>%1 does not take %2; it takes %3</source>
        <translation>a(z) %1 nem fogadja el ezt: %2; ezeket fogadja el: %3</translation>
    </message>
    <message>
        <source>%1 needs %2 %3</source>
        <translation>a(z) %1 bejegyzéshez meg kell adni ezt: %2 %3</translation>
    </message>
    <message>
        <source>option &apos;%1&apos;: &apos;%2&apos; is none of %3</source>
        <translation>a(z) &apos;%1&apos; kapcsoló: &apos;%2&apos; nem egyike ezeknek: %3</translation>
    </message>
    <message>
        <source>correction needs --voids ENTRY, the number of the entry it voids</source>
        <translation>a correction bejegyzéshez meg kell adni a --voids ENTRY kapcsolót, az érvénytelenített bejegyzés számát</translation>
    </message>
    <message>
        <source>option &apos;--voids&apos;: &apos;%1&apos; is not the number of an entry</source>
        <translation>a(z) &apos;--voids&apos; kapcsoló: &apos;%1&apos; nem bejegyzésszám</translation>
    </message>
    <message>
        <source>event takes one of --position N and --serial TEXT</source>
        <translation>az event parancsnál a --position N és a --serial TEXT közül pontosan az egyiket kell megadni</translation>
    </message>
    <message>
        <source>option &apos;--position&apos;: &apos;%1&apos; is not a case&apos;s position (0, 1, 2, ...)</source>
        <translation>a(z) &apos;--position&apos; kapcsoló: &apos;%1&apos; nem ügypozíció (0, 1, 2, ...)</translation>
    </message>
    <message>
        <source>no case has the serial number %1; nothing was added</source>
        <translation>egyik ügynek sem %1 a sorszáma; nem került be bejegyzés</translation>
    </message>
    <message>
        <source>the serial number %1 names %2 cases, at positions %3; give the case with --position N. Nothing was added</source>
        <translation>a(z) %1 sorszám %2 ügyet nevez meg, ezeken a pozíciókon: %3; az ügyet a --position N kapcsolóval adja meg. Nem került be bejegyzés</translation>
    </message>
    <message>
        <source>%1 Nothing was added.</source>
        <translation>%1 Nem került be bejegyzés.</translation>
    </message>
    <message>
        <source>added entry %1 (%2) about the case at position %3</source>
        <translation>bekerült a(z) %1 számú bejegyzés (%2) a(z) %3 pozíciójú ügyhöz</translation>
    </message>
    <message>
        <source>sent-to-service: the service the product is sent to.</source>
        <translation>sent-to-service: a szerviz, ahová a termék került.</translation>
    </message>
    <message>
        <source>sent-to-service: the service&apos;s reference number.</source>
        <translation>sent-to-service: a szerviz hivatkozási száma.</translation>
    </message>
    <message>
        <source>customer-told: how the customer was told: phone, sms, e-mail, letter or in-person.</source>
        <translation>customer-told: hogyan értesült az ügyfél: phone (telefon), sms, e-mail, letter (levél) vagy in-person (személyesen).</translation>
    </message>
    <message>
        <source>customer-told: what the customer was told.</source>
        <translation>customer-told: mit közöltek az ügyféllel.</translation>
    </message>
    <message>
        <source>closed: how the claim was settled: repaired, replaced, price-reduced, refunded or rejected.</source>
        <translation>closed: hogyan rendeződött az igény: repaired (javítva), replaced (kicserélve), price-reduced (árleszállítás), refunded (visszafizetve) vagy rejected (elutasítva).</translation>
    </message>
    <message>
        <source>closed: why, needed for a rejection and for a settlement other than the claim (&quot;Csere&quot; replaced, &quot;Visszavétel&quot; refunded, &quot;Szervizbe átvétel&quot; repaired); correction: why.</source>
        <translation>closed: az indok, amely elutasításhoz és az igénytől eltérő rendezéshez kötelező (&quot;Csere&quot;: replaced, &quot;Visszavétel&quot;: refunded, &quot;Szervizbe átvétel&quot;: repaired); correction: a helyesbítés oka.</translation>
    </message>
    <message>
        <source>note: the note; back-from-service: a note, if any.</source>
        <translation>note: a megjegyzés; back-from-service: megjegyzés, ha van.</translation>
    </message>
    <message>
        <source>correction: the number of the earlier entry of the case it voids.</source>
        <translation>correction: az ügy érvénytelenített korábbi bejegyzésének száma.</translation>
    </message>
    <message>
        <source>Reads a Tamarek case file and never changes it. FILE is the case file; without it, &quot;garanciális_ügyek.gar&quot; in the current directory. Only --xlsx, report and backup write, and only the file or folder they are given; event adds to the journal beside the case file (its name with .naplo).</source>
        <translation>Beolvas egy Tamarek-ügyfájlt, és sosem módosítja. A FILE az ügyfájl; ha nincs megadva, az aktuális mappában lévő &quot;garanciális_ügyek.gar&quot;. Csak a --xlsx, a report és a backup ír, és csak a nekik megadott fájlba vagy mappába; az event az ügyfájl melletti naplóba (a neve .naplo kiterjesztéssel) ír bejegyzést.</translation>
    </message>
    <message>
        <source>done; find also when nothing matches; check: the file and its journal are clean; layout-check: the layout has no problems; sync --watch: stopped by SIGTERM or Ctrl+C.</source>
        <translation>kész; a find akkor is, ha nincs találat; check: a fájl és a naplója hibátlan; layout-check: az elrendezésben nincs hiba; sync --watch: SIGTERM vagy Ctrl+C állította le.</translation>
    </message>
    <message>
        <source>check: a partial record at the end, records the desk would not have written, or findings in the journal; event: the entry was refused and nothing added; layout-check: the layout has problems. sync: the file does not continue what the database holds for the desk (the message names the desk, the position and what differs), or the database&apos;s tables are of another version.</source>
        <translation>check: csonka rekord a végén, olyan rekordok, amelyeket a Tamarek nem írt volna, vagy hibák a naplóban; event: a bejegyzést elutasította, és nem írt semmit; layout-check: az elrendezésben hibák vannak. sync: a fájl nem annak a folytatása, amit az adatbázis a pulttól tárol (az üzenet megnevezi a pultot, a pozíciót és az eltérést), vagy az adatbázis táblái más verziójúak.</translation>
    </message>
    <message>
        <source>journal entry %1 (position %2): </source>
        <translation>%1 számú naplóbejegyzés (pozíció: %2): </translation>
    </message>
    <message>
        <source>its digest is not that of the case now at position %1 (the case file was restored or replaced); not applied</source>
        <translation>a kivonata nem a most a(z) %1 pozíciójú ügyé (az ügyfájlt visszaállították vagy lecserélték); nem érvényesül</translation>
    </message>
    <message>
        <source>the case file holds no case at position %1; not applied</source>
        <translation>az ügyfájlban nincs %1 pozíciójú ügy; nem érvényesül</translation>
    </message>
    <message>
        <source>journal: %1</source>
        <translation>napló: %1</translation>
    </message>
    <message>
        <source>journal: %1, %2 entries</source>
        <translation>napló: %1, %2 bejegyzés</translation>
    </message>
    <message>
        <source>journal entries damaged: none</source>
        <translation>sérült naplóbejegyzések: nincs</translation>
    </message>
    <message>
        <source>journal end: the header&apos;s end is damaged; the entries were followed to byte %1 (the next entry writes the end again)</source>
        <translation>a napló vége: a fejlécben tárolt vég sérült; a bejegyzések a(z) %1. bájtig követhetők (a következő bejegyzés újraírja a véget)</translation>
    </message>
    <message>
        <source>journal entries out of sequence: %1</source>
        <translation>sorszámon kívüli naplóbejegyzések: %1</translation>
    </message>
    <message>
        <source>journal torn tail: %1 bytes at byte %2 (a write that was not confirmed; it is ignored and the next entry writes over it)</source>
        <translation>a napló csonka vége: %1 bájt, kezdőbájt: %2 (meg nem erősített írás; figyelmen kívül marad, és a következő bejegyzés felülírja)</translation>
    </message>
    <message>
        <source>journal torn tail: none</source>
        <translation>a napló csonka vége: nincs</translation>
    </message>
    <message>
        <source>journal: %1 more entries not applied (the first %2 are listed)</source>
        <translation>napló: további %1 bejegyzés nem érvényesül (az első %2 szerepel a listában)</translation>
    </message>
    <message>
        <source>journal entries not applied: none</source>
        <translation>nem érvényesülő naplóbejegyzések: nincs</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <comment>the last two of a list of words</comment>
        <translation>%1 vagy %2</translation>
    </message>
    <message>
        <source>status takes one of --open, --overdue and --closed, once</source>
        <translation>a status parancsnál az --open, a --overdue és a --closed közül csak az egyik adható meg, egyszer</translation>
    </message>
    <message>
        <source>only the cases not closed yet: open, at a service or ready to collect.</source>
        <translation>csak a még le nem zárt ügyek: nyitott, szervizben lévő vagy átvehető.</translation>
    </message>
    <message>
        <source>only the cases past a deadline they have not met (the answer or the repair).</source>
        <translation>csak azok az ügyek, amelyeknek egy nem teljesített határideje (a válaszé vagy a javításé) lejárt.</translation>
    </message>
    <message>
        <source>only the cases that were settled.</source>
        <translation>csak a lezárt (rendezett) ügyek.</translation>
    </message>
    <message>
        <source>on Windows, sets up the sync of FILE for desk ID as the Windows service &quot;Tamarek sync (ID)&quot;, which starts with Windows and runs sync --watch as LocalService, restarted after a failure other than statuses 1 and 2; a password in CONNINFO or PGPASSWORD goes into LocalService&apos;s pgpass.conf, not onto the service&apos;s command line. remove stops and removes it. Run as an administrator.</source>
        <translation>Windowson a FILE szinkronját az ID pulthoz Windows-szolgáltatásként állítja be „Tamarek sync (ID)” néven, amely a Windowszal együtt indul, és LocalService fiókként futtatja a sync --watch parancsot; hiba után újraindul, kivéve az 1-es és 2-es kilépési kód után. A CONNINFO-ban vagy a PGPASSWORD-ben megadott jelszó a LocalService pgpass.conf fájljába kerül, nem a szolgáltatás parancssorába. A remove leállítja és eltávolítja. Rendszergazdaként futtassa.</translation>
    </message>
    <message>
        <source>service needs %1 %2</source>
        <translation>a service parancsnak meg kell adni ezt: %1 %2</translation>
    </message>
    <message>
        <source>a service&apos;s desk ID keeps to ASCII letters, digits, &quot;-&quot;, &quot;_&quot; and &quot;.&quot;</source>
        <translation>a szolgáltatás pultazonosítója csak ASCII betűket, számjegyeket és a „-”, „_”, „.” jeleket tartalmazhatja</translation>
    </message>
    <message>
        <source>installed: %1, the sync of %2 for desk %3</source>
        <translation>telepítve: %1, a(z) %2 szinkronja a(z) %3 pulthoz</translation>
    </message>
    <message>
        <source>service remove takes no FILE</source>
        <translation>a service remove nem kap FILE-t</translation>
    </message>
    <message>
        <source>service takes install, remove or run</source>
        <translation>a service parancs után install, remove vagy run áll</translation>
    </message>
    <message>
        <source>backup: %1: the journal&apos;s confirmed entries, %2 bytes</source>
        <translation>mentés: %1: a napló megerősített bejegyzései, %2 bájt</translation>
    </message>
    <message>
        <source>journal not copied: %1</source>
        <translation>a napló nincs lemásolva: %1</translation>
    </message>
    <message>
        <source>the case file</source>
        <translation>az ügyfájl</translation>
    </message>
    <message>
        <source>the case file&apos;s journal</source>
        <translation>az ügyfájl naplója</translation>
    </message>
    <message>
        <source>a receipt layout</source>
        <translation>egy nyomtatási elrendezés</translation>
    </message>
    <message>
        <source>a rules file</source>
        <translation>egy szabályfájl</translation>
    </message>
    <message>
        <source>%1 is %2; nothing is written over it</source>
        <translation>%1: ez %2; semmi sem íródik felül rajta</translation>
    </message>
    <message>
        <source>a copy of the case file&apos;s whole records in DEST_FOLDER, named after FILE: garanciális_ügyek-YYYYMMDD-HHMMSS.gar (local time) for garanciális_ügyek.gar, taken while desks keep saving, with its journal&apos;s confirmed entries beside it (.naplo). It is written unnamed (or under a hidden .part name), each piece compared with the case file as it is written (read back from the system&apos;s cache, not from the disk), flushed to the disk, and only then named; a file of that name is never replaced (two backups in the same second: the second is refused). It refuses when FILE is itself one of DEST_FOLDER&apos;s backups; --keep counts the backups of FILE alone.</source>
        <translation>másolat az ügyfájl teljes rekordjairól a DEST_FOLDER mappába, a FILE nevéből: a garanciális_ügyek.gar mentése garanciális_ügyek-YYYYMMDD-HHMMSS.gar (helyi idő szerint), miközben a pultok tovább mentenek, mellette a napló megerősített bejegyzéseivel (.naplo). Név nélkül (vagy rejtett .part néven) íródik, minden darabját írás közben összeveti az ügyfájllal (a rendszer gyorsítótárából visszaolvasva, nem a lemezről), lemezre írja, és csak ezután kap nevet; azonos nevű fájlt sosem ír felül (két mentés ugyanabban a másodpercben: a másodikat elutasítja). Nem készít mentést, ha a FILE maga is a DEST_FOLDER egyik mentése; a --keep csak a FILE mentéseit számolja.</translation>
    </message>
    <message>
        <source>position %1 (byte %2, sorszam %3): </source>
        <translation>pozíció: %1 (kezdőbájt: %2, sorszam: %3): </translation>
    </message>
    <message>
        <source>The entry names no clerk.</source>
        <translation>A bejegyzés nem nevez meg ügyintézőt.</translation>
    </message>
    <message>
        <source>The clerk&apos;s name is too long.</source>
        <translation>Az ügyintéző neve túl hosszú.</translation>
    </message>
    <message>
        <source>The clock&apos;s offset from UTC is no time zone&apos;s.</source>
        <translation>Az óra UTC-től való eltérése egyetlen időzónáé sem lehet.</translation>
    </message>
    <message>
        <source>The clock is set outside the years 1 to 9999.</source>
        <translation>A gép órája az 1. és a 9999. éven kívülre van állítva.</translation>
    </message>
    <message>
        <source>A text is too long.</source>
        <translation>Az egyik szöveg túl hosszú.</translation>
    </message>
    <message>
        <source>This kind of entry has no detail.</source>
        <translation>Ennek a bejegyzésfajtának nincs részlete.</translation>
    </message>
    <message>
        <source>Only a correction voids an entry.</source>
        <translation>Bejegyzést csak helyesbítés érvényteleníthet.</translation>
    </message>
    <message>
        <source>This kind of entry does not exist.</source>
        <translation>Ilyen bejegyzésfajta nincs.</translation>
    </message>
    <message>
        <source>Name the service the product is sent to.</source>
        <translation>Adja meg a szervizt, ahová a termék kerül.</translation>
    </message>
    <message>
        <source>Say how the customer was told.</source>
        <translation>Adja meg, hogyan értesült az ügyfél.</translation>
    </message>
    <message>
        <source>Say what the customer was told.</source>
        <translation>Adja meg, mit közöltek az ügyféllel.</translation>
    </message>
    <message>
        <source>Say how the claim was settled.</source>
        <translation>Adja meg, hogyan rendeződött az igény.</translation>
    </message>
    <message>
        <source>A rejection needs its reason.</source>
        <translation>Az elutasításhoz indokot kell megadni.</translation>
    </message>
    <message>
        <source>The settlement is not what the customer claimed: give the reason.</source>
        <translation>A rendezés eltér attól, amit az ügyfél kért: adja meg az indokát.</translation>
    </message>
    <message>
        <source>The note is empty.</source>
        <translation>A megjegyzés üres.</translation>
    </message>
    <message>
        <source>Say why the entry is corrected.</source>
        <translation>Adja meg, miért helyesbíti a bejegyzést.</translation>
    </message>
    <message>
        <source>The case is closed: it takes only a note, or a correction (which may void the close).</source>
        <translation>Az ügy le van zárva: csak megjegyzés vagy helyesbítés (amely a lezárást is visszavonhatja) kerülhet hozzá.</translation>
    </message>
    <message>
        <source>The product is at a service already.</source>
        <translation>A termék már a szervizben van.</translation>
    </message>
    <message>
        <source>The product is at no service: it was not sent to one.</source>
        <translation>A termék nincs szervizben: nem küldték el szervizbe.</translation>
    </message>
    <message>
        <source>A correction voids an earlier entry of the same case; --voids names none.</source>
        <translation>A helyesbítés ugyanannak az ügynek egy korábbi bejegyzését vonja vissza; a --voids egyiket sem nevezi meg.</translation>
    </message>
    <message>
        <source>A correction cannot be voided; add the voided step again instead.</source>
        <translation>Helyesbítést nem lehet visszavonni; helyette rögzítse újra a visszavont lépést.</translation>
    </message>
    <message>
        <source>That entry is voided already.</source>
        <translation>Azt a bejegyzést már visszavonták.</translation>
    </message>
    <message>
        <source>a correction that voids no earlier entry of its case (or voids a correction, or an entry voided already); it voids nothing</source>
        <translation>helyesbítés, amely az ügyének egyetlen korábbi bejegyzését sem vonja vissza (vagy helyesbítést, vagy már visszavont bejegyzést vonna vissza); semmit sem von vissza</translation>
    </message>
    <message>
        <source>a step that may not follow the case&apos;s state then (a second close, back from a service it was not sent to, ...); not applied</source>
        <translation>olyan lépés, amely nem követhette az ügy akkori állapotát (második lezárás, visszaérkezés olyan szervizből, ahová nem küldték, ...); nem érvényesül</translation>
    </message>
    <message>
        <source>its values are none the program writes (a kind, detail, time or offset out of range); not applied</source>
        <translation>az értékei olyanok, amilyeneket a program nem ír (tartományon kívüli fajta, részlet, időpont vagy időeltolódás); nem érvényesül</translation>
    </message>
    <message>
        <source>journal damaged: the file is empty, with no header and no entry (it was emptied, or made by an older program that died making it)</source>
        <translation>a napló sérült: a fájl üres, nincs benne sem fejléc, sem bejegyzés (kiürítették, vagy egy régebbi program létrehozás közben leállt)</translation>
    </message>
    <message>
        <source>journal damaged: the file is %1 bytes long, shorter than its header (it was emptied or cut)</source>
        <translation>a napló sérült: a fájl %1 bájt hosszú, rövidebb a fejlécénél (kiürítették vagy megcsonkult)</translation>
    </message>
    <message>
        <source>journal damaged at bytes %1 to %2: no whole entry can be read there; the entries after it are read</source>
        <translation>a napló sérült a(z) %1–%2. bájt között: ott egyetlen ép bejegyzés sem olvasható; az utána következők beolvasva</translation>
    </message>
    <message>
        <source>journal: %1 more damaged stretches (the first %2 are listed)</source>
        <translation>napló: további %1 sérült szakasz (az első %2 felsorolva)</translation>
    </message>
    <message>
        <source>journal entries damaged: %1 stretches (no check holds there; the entries after them are read)</source>
        <translation>sérült naplószakaszok: %1 (ott egyetlen ellenőrzőösszeg sem egyezik; az utánuk következő bejegyzések beolvasva)</translation>
    </message>
    <message>
        <source>journal entries missing: confirmed entries from byte %1 to byte %2 are missing; the file ends at byte %3 (it was cut). Their numbers are not given out again</source>
        <translation>hiányzó naplóbejegyzések: a(z) %1. és a(z) %2. bájt közötti, már megerősített bejegyzések hiányoznak; a fájl a(z) %3. bájtnál véget ér (megcsonkult). A számukat a program nem adja ki újra</translation>
    </message>
    <message>
        <source>journal end: %1 whole entries lie past the header&apos;s end at byte %2 (the end was moved back over them); they are not applied, and no entry is written over them</source>
        <translation>a napló vége: %1 ép bejegyzés áll a fejléc szerinti vég (%2. bájt) után (a véget visszaállították elébük); nem érvényesülnek, és új bejegyzés sem íródik föléjük</translation>
    </message>
    <message>
        <source>journal entries not applied: %1 (another case&apos;s digest: %2, no such case: %3, bad corrections: %4, steps out of turn: %5, values out of range: %6)</source>
        <translation>nem érvényesülő naplóbejegyzések: %1 (más ügy kivonata: %2, nem létező ügy: %3, hibás helyesbítés: %4, sorrenden kívüli lépés: %5, tartományon kívüli érték: %6)</translation>
    </message>
    <message>
        <source>Cannot write the file &quot;%1&quot;</source>
        <translation>A(z) &quot;%1&quot; fájl nem írható</translation>
    </message>
    <message>
        <source>not valid JSON: %1</source>
        <translation>nem érvényes JSON: %1</translation>
    </message>
    <message>
        <source>%1 more findings in the records (the first %2 are listed)</source>
        <translation>további %1 eltérés a rekordokban (az első %2 felsorolva)</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; is given more than once</source>
        <translation>a(z) &apos;%1&apos; kapcsoló többször szerepel</translation>
    </message>
    <message>
        <source>note: the deadlines after %1 count the public holidays but not the moved working days, which are not known yet (calendar_known=no). A shop adds them in its own working-days.json beside the case file.</source>
        <translation>megjegyzés: a(z) %1 utáni határidők csak a munkaszüneti napokkal számolnak, az áthelyezett munkanapokkal nem, mert azok még nem ismertek (calendar_known=no). Az üzlet a saját working-days.json fájljában adhatja meg őket, az ügyfájl mellett.</translation>
    </message>
    <message>
        <source>help takes one COMMAND, not &apos;%1&apos;</source>
        <translation>a help egyetlen PARANCSOT vár, ezt nem: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;%1&apos;: &apos;%2&apos; is not a whole number of at least %3</source>
        <translation>a(z) &apos;%1&apos; kapcsoló: &apos;%2&apos; nem legalább %3 értékű egész szám</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>a(z) &apos;%1&apos; kapcsoló nem kap értéket</translation>
    </message>
    <message>
        <source>the case at position N of the case file, counted from 0, as status and check name it.</source>
        <translation>az ügyfájl N. pozícióján álló ügy, 0-tól számolva, ahogy a status és a check nevezi.</translation>
    </message>
    <message>
        <source>tamarek-cases --help describes every command, the CSV columns and the exit statuses.</source>
        <translation>A tamarek-cases --help minden parancsot, a CSV oszlopait és a kilépési kódokat leírja.</translation>
    </message>
    <message>
        <source>%1 / %2 cases (%3%), %4/s</source>
        <translation>%1 / %2 ügy (%3%), %4/s</translation>
    </message>
</context>
<context>
    <name>tamarek::caselife</name>
    <message>
        <source>&quot;%1&quot; is none of the claims &quot;Csere&quot;, &quot;Visszavétel&quot;, &quot;Szervizbe átvétel&quot;</source>
        <translation>&quot;%1&quot; nem egyike az igényeknek (&quot;Csere&quot;, &quot;Visszavétel&quot;, &quot;Szervizbe átvétel&quot;)</translation>
    </message>
    <message>
        <source>one of &quot;from&quot; (the price reaches) and &quot;over&quot; (the price is above) is wanted</source>
        <translation>a &quot;from&quot; (az ár eléri) és az &quot;over&quot; (az ár meghaladja) közül az egyiket meg kell adni</translation>
    </message>
    <message>
        <source>There is no case at position %1: %2 holds %3.</source>
        <translation>Nincs %1 pozíciójú ügy: a(z) %2 %3 ügyet tartalmaz.</translation>
    </message>
    <message>
        <source>The journal is full.</source>
        <translation>A napló megtelt.</translation>
    </message>
    <message>
        <source>the eras are listed newest first, and only the last may have &quot;purchasedFrom&quot;: null</source>
        <translation>az időszakok a legújabbal kezdődnek, és csak az utolsónál állhat &quot;purchasedFrom&quot;: null</translation>
    </message>
    <message>
        <source>%1: %2: %3</source>
        <translation>%1: %2: %3</translation>
    </message>
    <message>
        <source>at byte %1</source>
        <translation>a(z) %1. bájtnál</translation>
    </message>
    <message>
        <source>this is not JSON (%1)</source>
        <translation>ez nem JSON (%1)</translation>
    </message>
    <message>
        <source>the top</source>
        <translation>a legfelső szint</translation>
    </message>
    <message>
        <source>an object {...} is wanted</source>
        <translation>objektum ({...}) kell</translation>
    </message>
    <message>
        <source>a list [...] is wanted</source>
        <translation>lista ([...]) kell</translation>
    </message>
    <message>
        <source>a text in quotes is wanted</source>
        <translation>idézőjeles szöveg kell</translation>
    </message>
    <message>
        <source>a whole number from %1 is wanted</source>
        <translation>legalább %1 értékű egész szám kell</translation>
    </message>
    <message>
        <source>a date written yyyy-mm-dd is wanted, not &quot;%1&quot;</source>
        <translation>éééé-hh-nn alakban írt dátum kell, nem &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 nem olvasható: %2</translation>
    </message>
    <message>
        <source>%1 is not a case journal.</source>
        <translation>%1 nem ügynapló.</translation>
    </message>
    <message>
        <source>The header of %1 is damaged: which case file it belongs to cannot be read.</source>
        <translation>A(z) %1 fejléce sérült: nem olvasható ki, melyik ügyfájlhoz tartozik.</translation>
    </message>
    <message>
        <source>%1 was written by a newer program and cannot be read by this one.</source>
        <translation>A(z) %1 fájlt újabb program írta, ez a program nem tudja olvasni.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a folder, a named pipe or a device), so it is no journal. It is left as it is.</source>
        <translation>A(z) %1 nem közönséges fájl (hanem mappa, nevesített cső vagy eszköz), így nem napló. Változatlanul marad.</translation>
    </message>
    <message>
        <source>%1 belongs to another case file: its first case is not the first case of %2. It is left as it is; move it away to start a new journal.</source>
        <translation>A(z) %1 egy másik ügyfájlhoz tartozik: az első ügye nem a(z) %2 első ügye. Változatlanul marad; új napló kezdéséhez helyezze át máshová.</translation>
    </message>
    <message>
        <source>%1 is damaged: it is empty, with no header and no entry; no entry can be read.</source>
        <translation>A(z) %1 sérült: üres, nincs benne sem fejléc, sem bejegyzés; egyetlen bejegyzés sem olvasható.</translation>
    </message>
    <message>
        <source>%1 is damaged: it is %2 bytes long, shorter than a journal&apos;s header; no entry can be read.</source>
        <translation>A(z) %1 sérült: %2 bájt hosszú, rövidebb egy napló fejlécénél; egyetlen bejegyzés sem olvasható.</translation>
    </message>
    <message>
        <source>confirmed entries from byte %1 to byte %2 are missing (the file ends at byte %3)</source>
        <translation>a(z) %1. és a(z) %2. bájt közötti, már megerősített bejegyzések hiányoznak (a fájl a(z) %3. bájtnál véget ér)</translation>
    </message>
    <message>
        <source>bytes %1 to %2 cannot be read as entries</source>
        <translation>a(z) %1–%2. bájt nem olvasható bejegyzésként</translation>
    </message>
    <message>
        <source>%1 stretches cannot be read as entries, the first from byte %2 to %3</source>
        <translation>%1 szakasz nem olvasható bejegyzésként, az első a(z) %2–%3. bájt</translation>
    </message>
    <message>
        <source>%1 whole entries lie past the header&apos;s end at byte %2</source>
        <translation>%1 ép bejegyzés áll a fejléc szerinti vég (%2. bájt) után</translation>
    </message>
    <message>
        <source>the header&apos;s end cannot be read; the entries were followed to byte %1</source>
        <translation>a fejléc szerinti vég nem olvasható; a bejegyzések a(z) %1. bájtig követhetők</translation>
    </message>
    <message>
        <source>%1 is damaged: %2; the entries there are not applied.</source>
        <translation>A(z) %1 sérült: %2; az ott álló bejegyzések nem érvényesülnek.</translation>
    </message>
    <message>
        <source>%1 is damaged: its header&apos;s end (byte %2) lies before %3 whole entries, which a new entry would be written over.</source>
        <translation>A(z) %1 sérült: a fejléc szerinti vége (%2. bájt) %3 ép bejegyzés előtt áll, amelyeket egy új bejegyzés felülírna.</translation>
    </message>
    <message>
        <source>%1 is damaged: it is %2 bytes long, shorter than a journal&apos;s header (emptied or cut). It is left as it is; restore it from a backup, or move it away to start a new journal.</source>
        <translation>A(z) %1 sérült: %2 bájt hosszú, rövidebb egy napló fejlécénél (kiürítették vagy megcsonkult). Változatlanul marad; állítsa vissza mentésből, vagy új napló kezdéséhez helyezze át máshová.</translation>
    </message>
    <message>
        <source>a day written mm-dd is wanted, not &quot;%1&quot;</source>
        <translation>hh-nn alakban írt nap kell, nem &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the days from Easter Sunday are wanted, as a whole number</source>
        <translation>a húsvétvasárnaptól számított napok kellenek, egész számként</translation>
    </message>
    <message>
        <source>a year up to %1 is wanted</source>
        <translation>legkésőbb a(z) %1. év adható meg</translation>
    </message>
    <message>
        <source>every year from knownFrom to knownThrough is wanted</source>
        <translation>a knownFrom és a knownThrough közötti minden év kell</translation>
    </message>
    <message>
        <source>a day of %1 is wanted</source>
        <translation>a(z) %1. év egy napja kell</translation>
    </message>
    <message>
        <source>a working day moved to a Saturday is wanted</source>
        <translation>szombatra áthelyezett munkanap kell</translation>
    </message>
    <message>
        <source>a rest day moved to a weekday is wanted</source>
        <translation>hétköznapra áthelyezett pihenőnap kell</translation>
    </message>
</context>
<context>
    <name>workbook</name>
    <message>
        <source>%1: %2 (creating the workbook beside it); nothing was written</source>
        <translation>%1: %2 (a munkafüzet létrehozása mellette); semmi sem lett kiírva</translation>
    </message>
    <message>
        <source>the workbook could not be started</source>
        <translation>a munkafüzetet nem sikerült elkezdeni</translation>
    </message>
    <message>
        <source>%1: %2; nothing was written</source>
        <translation>%1: %2; semmi sem lett kiírva</translation>
    </message>
    <message>
        <source>sheet %1 could not be added</source>
        <translation>a(z) %1 munkalapot nem sikerült hozzáadni</translation>
    </message>
</context>
</TS>
