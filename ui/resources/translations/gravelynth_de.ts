<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Gravelynth</name>
    <message>
        <source>Cur Economy</source>
        <translation>Akt. Effizienz</translation>
    </message>
    <message>
        <source>Cur Consumption</source>
        <translation>Akt. Verbrauch</translation>
    </message>
    <message>
        <source>Avg Economy</source>
        <translation>Ø Effizienz</translation>
    </message>
    <message>
        <source>Avg Consumption</source>
        <translation>Ø Verbrauch</translation>
    </message>
    <message>
        <source>Total Cost</source>
        <translation>Gesamtkosten</translation>
    </message>
    <message>
        <source>Monthly Cost</source>
        <translation>Monatliche Kosten</translation>
    </message>
    <message>
        <source>Cost per %1</source>
        <translation>Kosten pro %1</translation>
    </message>
    <message>
        <source>Total mileage</source>
        <translation>Gesamtstrecke</translation>
    </message>
    <message>
        <source>Mileage per month</source>
        <translation>Strecke pro Monat</translation>
    </message>
    <message>
        <source>Mileage per year</source>
        <translation>Strecke pro Jahr</translation>
    </message>
    <message>
        <source>Driving Range</source>
        <translation>Reichweite</translation>
    </message>
    <message>
        <source>Last Refuel Date</source>
        <translation>Letztes Tanken</translation>
    </message>
    <message>
        <source>Last Refuel Odometer</source>
        <translation>Kilometerstand letztes Tanken</translation>
    </message>
    <message>
        <source>Est Next Refuel</source>
        <translation>Nächstes Tanken ca.</translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>usage: </source>
        <translation>Aufruf: </translation>
    </message>
    <message>
        <source>cannot create the data folder %1</source>
        <translation>der Datenordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the data in %1 is in use by a running Gravelynth; close it and try again</source>
        <translation>die Daten in %1 werden von einem laufenden Gravelynth benutzt; schließen Sie es und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>cannot open the car data: %1</source>
        <translation>die Fahrzeugdaten können nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>there is no car named %1</source>
        <translation>es gibt kein Fahrzeug namens %1</translation>
    </message>
    <message>
        <source>%1: cannot write the file</source>
        <translation>%1: die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the car %1 has entries: say --into current or --into new</source>
        <translation>das Fahrzeug %1 hat Einträge: geben Sie --into current oder --into new an</translation>
    </message>
    <message>
        <source>%1: the import did not complete</source>
        <translation>%1: der Import wurde nicht abgeschlossen</translation>
    </message>
    <message>
        <source>No data. Please enter some items.</source>
        <translation>Keine Daten. Bitte geben Sie einige Einträge ein.</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>%1 does not take %2</source>
        <translation>%1 nimmt %2 nicht an</translation>
    </message>
    <message>
        <source>%1 takes no further argument</source>
        <translation>%1 nimmt kein weiteres Argument an</translation>
    </message>
    <message>
        <source>%1 needs one argument</source>
        <translation>%1 braucht ein Argument</translation>
    </message>
    <message>
        <source>--today needs a date as YYYY-MM-DD</source>
        <translation>--today braucht ein Datum als JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>unknown span %1</source>
        <translation>unbekannter Zeitraum %1</translation>
    </message>
    <message>
        <source>give either --span or --from and --to</source>
        <translation>geben Sie entweder --span oder --from und --to an</translation>
    </message>
    <message>
        <source>--from and --to go together</source>
        <translation>--from und --to gehören zusammen</translation>
    </message>
    <message>
        <source>--from and --to need dates as YYYY-MM-DD</source>
        <translation>--from und --to brauchen Daten als JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>unknown column %1</source>
        <translation>unbekannte Spalte %1</translation>
    </message>
    <message>
        <source>--into takes current or new</source>
        <translation>--into nimmt current oder new an</translation>
    </message>
    <message>
        <source>the chart type is a number from 0 to 6</source>
        <translation>die Diagrammart ist eine Zahl von 0 bis 6</translation>
    </message>
    <message>
        <source>%1: the file name must end in .csv or .pdb</source>
        <translation>%1: der Dateiname muss auf .csv oder .pdb enden</translation>
    </message>
    <message>
        <source>%1: the file name must end in .csv</source>
        <translation>%1: der Dateiname muss auf .csv enden</translation>
    </message>
    <message>
        <source>a Palm file always becomes a new car; --into current does not apply</source>
        <translation>eine Palm-Datei wird immer ein neues Fahrzeug; --into current gilt hier nicht</translation>
    </message>
    <message>
        <source>My Car</source>
        <translation>Mein Auto</translation>
    </message>
    <message>
        <source>l</source>
        <translation>l</translation>
    </message>
    <message>
        <source>gal</source>
        <translation>gal</translation>
    </message>
    <message>
        <source>km</source>
        <translation>km</translation>
    </message>
    <message>
        <source>mi</source>
        <translation>mi</translation>
    </message>
    <message>
        <source>You can only enter an odometer value up to %1 for this date.</source>
        <translation>Für dieses Datum können Sie höchstens den Kilometerstand %1 eingeben.</translation>
    </message>
    <message>
        <source>Mileage</source>
        <translation>Kilometerstand</translation>
    </message>
    <message>
        <source>Fuel (%1)</source>
        <translation>Kraftstoff (%1)</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Cost (%1)</source>
        <translation>Kosten (%1)</translation>
    </message>
    <message>
        <source>Unfiled</source>
        <translation>Nicht abgelegt</translation>
    </message>
    <message>
        <source>Could not import file. The file format is invalid.</source>
        <translation>Die Datei konnte nicht importiert werden. Das Dateiformat ist ungültig.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>The currently selected record will be removed.</source>
        <translation>Der ausgewählte Eintrag wird gelöscht.</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Kraftstoff</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>All data for car %1 will be removed.
This operation cannot be undone.</source>
        <translation>Alle Daten des Fahrzeugs %1 werden gelöscht.
Dieser Vorgang kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Gravelynth</source>
        <translation>Gravelynth</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>Interval (months)</source>
        <translation>Intervall (Monate)</translation>
    </message>
    <message>
        <source>Reminder Type (D=Day, M=Mileage)</source>
        <translation>Erinnerungsart (D=Tag, M=Kilometerstand)</translation>
    </message>
    <message>
        <source>Repeat (days)</source>
        <translation>Wiederholen (Tage)</translation>
    </message>
    <message>
        <source>Repeat (mileage)</source>
        <translation>Wiederholen (Strecke)</translation>
    </message>
    <message>
        <source>Comma Separated (*.csv)|*.csv|</source>
        <translation>Kommagetrennt (*.csv)|*.csv|</translation>
    </message>
    <message>
        <source>Gravelynth Palm (*.pdb)|*.pdb|</source>
        <translation>Gravelynth Palm (*.pdb)|*.pdb|</translation>
    </message>
    <message>
        <source>The following recurring cost will be removed:
%1</source>
        <translation>Die folgenden regelmäßigen Kosten werden gelöscht:
%1</translation>
    </message>
    <message>
        <source>The following category will be removed from all records:
%1</source>
        <translation>Die folgende Kategorie wird aus allen Einträgen entfernt:
%1</translation>
    </message>
    <message>
        <source>The folllowing reminder will be removed:
%1</source>
        <translation>Die folgende Erinnerung wird gelöscht:
%1</translation>
    </message>
    <message>
        <source>it is no regular file (a device or a pipe)</source>
        <translation>sie ist keine gewöhnliche Datei (ein Gerät oder eine Pipe)</translation>
    </message>
    <message>
        <source>it is larger than any file of its kind can be</source>
        <translation>sie ist größer, als eine Datei dieser Art sein kann</translation>
    </message>
    <message>
        <source>Could not read the file %1: %2.</source>
        <translation>Die Datei %1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Could not write the file %1: %2.</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>the mileage is no number that fits</source>
        <translation>der Kilometerstand ist keine passende Zahl</translation>
    </message>
    <message>
        <source>the cost is no number that fits</source>
        <translation>die Kosten sind keine passende Zahl</translation>
    </message>
    <message>
        <source>the date is not valid</source>
        <translation>das Datum ist ungültig</translation>
    </message>
    <message>
        <source>the line is too long</source>
        <translation>die Zeile ist zu lang</translation>
    </message>
    <message>
        <source>the reminder type is not D, M or DM, or a number does not fit</source>
        <translation>die Erinnerungsart ist nicht D, M oder DM, oder eine Zahl passt nicht</translation>
    </message>
    <message>
        <source>the interval is no whole number of months from 1</source>
        <translation>das Intervall ist keine ganze Zahl von Monaten ab 1</translation>
    </message>
    <message>
        <source>Line %1 was skipped: %2.</source>
        <translation>Zeile %1 wurde übersprungen: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n more lines were skipped.</source>
        <translation>
            <numerusform>%n weitere Zeile wurde übersprungen.</numerusform>
            <numerusform>%n weitere Zeilen wurden übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1 has no date: the import ended there, and the lines after it were not read.</source>
        <translation>Zeile %1 hat kein Datum: Der Import endete dort, die Zeilen danach wurden nicht gelesen.</translation>
    </message>
    <message>
        <source>Do you want to create a new car for the data?
(&quot;No&quot; will import for current car)</source>
        <translation>Möchten Sie für die Daten ein neues Fahrzeug anlegen?
(„Nein“ importiert in das aktuelle Fahrzeug)</translation>
    </message>
    <message>
        <source>Invalid line %1 (ignored).</source>
        <translation>Ungültige Zeile %1 (ignoriert).</translation>
    </message>
    <message numerus="yes">
        <source>The import was cancelled at line %1; the %n entries read before it were stored.</source>
        <translation>
            <numerusform>Der Import wurde in Zeile %1 abgebrochen; der %n zuvor gelesene Eintrag wurde gespeichert.</numerusform>
            <numerusform>Der Import wurde in Zeile %1 abgebrochen; die %n zuvor gelesenen Einträge wurden gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Partial/Missing Refuel</source>
        <translation>Teilbetankung/Fehlende Betankung</translation>
    </message>
    <message>
        <source>its date is outside the years 1904 to 2031</source>
        <translation>das Datum liegt außerhalb der Jahre 1904 bis 2031</translation>
    </message>
    <message>
        <source>The reminder &quot;%1&quot; does not fit a Palm file: %2.</source>
        <translation>Die Erinnerung „%1“ passt nicht in eine Palm-Datei: %2.</translation>
    </message>
    <message>
        <source>its amount is too large</source>
        <translation>der Betrag ist zu groß</translation>
    </message>
    <message>
        <source>its interval is too long</source>
        <translation>das Intervall ist zu lang</translation>
    </message>
    <message>
        <source>The recurring cost &quot;%1&quot; does not fit a Palm file: %2.</source>
        <translation>Die regelmäßigen Kosten „%1“ passen nicht in eine Palm-Datei: %2.</translation>
    </message>
    <message>
        <source>its cost is too large</source>
        <translation>die Kosten sind zu hoch</translation>
    </message>
    <message>
        <source>its amount of fuel is too large</source>
        <translation>die Kraftstoffmenge ist zu groß</translation>
    </message>
    <message>
        <source>The entry of %1 at %2 does not fit a Palm file: %3.</source>
        <translation>Der Eintrag vom %1 bei %2 passt nicht in eine Palm-Datei: %3.</translation>
    </message>
    <message>
        <source>the car has more entries than a Palm database can hold</source>
        <translation>das Fahrzeug hat mehr Einträge, als eine Palm-Datenbank aufnehmen kann</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Hinzufügen...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Error writing file</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>Recurring Cost</source>
        <translation>Regelmäßige Kosten</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Quarter</source>
        <translation>Quartal</translation>
    </message>
    <message>
        <source>Half Year</source>
        <translation>Halbjahr</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Every:</source>
        <translation>Alle:</translation>
    </message>
    <message>
        <source>Cost:</source>
        <translation>Kosten:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>The cost is too large: at most %1.</source>
        <translation>Die Kosten sind zu hoch: höchstens %1.</translation>
    </message>
    <message>
        <source>Recurring Costs</source>
        <translation>Regelmäßige Kosten</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>By Date</source>
        <translation>Nach Datum</translation>
    </message>
    <message>
        <source>By Mileage</source>
        <translation>Nach Kilometerstand</translation>
    </message>
    <message>
        <source>By Date or Mileage</source>
        <translation>Nach Datum oder Kilometerstand</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>Wiederholen alle</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Due:</source>
        <translation>Fällig:</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Reminder Due</source>
        <translation>Erinnerung fällig</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Remind Again</source>
        <translation>Erneut erinnern</translation>
    </message>
    <message>
        <source>Log Entry...</source>
        <translation>Eintrag erfassen...</translation>
    </message>
    <message>
        <source>All Reminders</source>
        <translation>Alle Erinnerungen</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>About Gravelyne</source>
        <translation>Über Gravelyne</translation>
    </message>
    <message>
        <source>Big Input</source>
        <translation>Große Eingabe</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Mileage:</source>
        <translation>Kilometerstand:</translation>
    </message>
    <message>
        <source>Fuel:</source>
        <translation>Kraftstoff:</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Preis:</translation>
    </message>
    <message>
        <source>Edit Cars</source>
        <translation>Fahrzeuge bearbeiten</translation>
    </message>
    <message>
        <source>A car named %1 exists already.</source>
        <translation>Ein Fahrzeug namens %1 gibt es bereits.</translation>
    </message>
    <message>
        <source>The car %1 could not be removed.
%2</source>
        <translation>Das Fahrzeug %1 konnte nicht gelöscht werden.
%2</translation>
    </message>
    <message>
        <source>Edit Categories</source>
        <translation>Kategorien bearbeiten</translation>
    </message>
    <message>
        <source>A category named %1 exists already.</source>
        <translation>Eine Kategorie namens %1 gibt es bereits.</translation>
    </message>
    <message>
        <source>The category %1 could not be renamed; no record was changed.
%2</source>
        <translation>Die Kategorie %1 konnte nicht umbenannt werden; kein Eintrag wurde geändert.
%2</translation>
    </message>
    <message>
        <source>The category %1 could not be removed; no record was changed.
%2</source>
        <translation>Die Kategorie %1 konnte nicht entfernt werden; kein Eintrag wurde geändert.
%2</translation>
    </message>
    <message>
        <source>Currencies</source>
        <translation>Währungen</translation>
    </message>
    <message>
        <source>Define additional currencies:</source>
        <translation>Weitere Währungen festlegen:</translation>
    </message>
    <message>
        <source>These factors could not be kept as typed and were stored as:
%1</source>
        <translation>Diese Faktoren konnten nicht wie eingegeben übernommen werden und wurden so gespeichert:
%1</translation>
    </message>
    <message>
        <source>Refuel mark: full, missing refuel, partial refuel</source>
        <translation>Tankmarke: voll, fehlende Betankung, Teilbetankung</translation>
    </message>
    <message>
        <source>The entry cannot be read; it may have been removed.</source>
        <translation>Der Eintrag kann nicht gelesen werden; vielleicht wurde er gelöscht.</translation>
    </message>
    <message>
        <source>This entry has values with more digits than the input shows. OK stores only the digits shown; Cancel keeps the entry as it is.</source>
        <translation>Dieser Eintrag hat Werte mit mehr Stellen, als die Eingabe zeigt. OK speichert nur die angezeigten Stellen; Abbrechen lässt den Eintrag unverändert.</translation>
    </message>
    <message>
        <source>The cost is too large to be kept in %1.</source>
        <translation>Die Kosten sind zu hoch, um in %1 gespeichert zu werden.</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be created.</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Gravelynth is already running.</source>
        <translation>Gravelynth läuft bereits.</translation>
    </message>
    <message>
        <source>The car data cannot be opened:
%1</source>
        <translation>Die Fahrzeugdaten können nicht geöffnet werden:
%1</translation>
    </message>
    <message>
        <source>Show Category</source>
        <translation>Kategorie anzeigen</translation>
    </message>
    <message>
        <source>The entry could not be read from the car&apos;s data, so nothing was copied.</source>
        <translation>Der Eintrag konnte nicht aus den Fahrzeugdaten gelesen werden; nichts wurde kopiert.</translation>
    </message>
    <message>
        <source>The clipboard holds no entry that can be pasted. Nothing was added.</source>
        <translation>Die Zwischenablage enthält keinen Eintrag, der eingefügt werden kann. Nichts wurde hinzugefügt.</translation>
    </message>
    <message>
        <source>Select Car</source>
        <translation>Fahrzeug wählen</translation>
    </message>
    <message>
        <source>Show Time Span</source>
        <translation>Zeitraum anzeigen</translation>
    </message>
    <message>
        <source>Consumption</source>
        <translation>Verbrauch</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Fuel Economy</source>
        <translation>Kraftstoffeffizienz</translation>
    </message>
    <message>
        <source>Time Span</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Please type a name first.</source>
        <translation>Bitte geben Sie zuerst einen Namen ein.</translation>
    </message>
    <message>
        <source>The name is too long: a name can have at most %1 characters.</source>
        <translation>Der Name ist zu lang: Ein Name darf höchstens %1 Zeichen haben.</translation>
    </message>
    <message>
        <source>You&apos;ve changed a unit.
Do you want to scale all records?</source>
        <translation>Sie haben eine Einheit geändert.
Möchten Sie alle Einträge umrechnen?</translation>
    </message>
    <message>
        <source>Scale Factor:</source>
        <translation>Umrechnungsfaktor:</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Umrechnen</translation>
    </message>
    <message>
        <source>Don&apos;t Scale</source>
        <translation>Nicht umrechnen</translation>
    </message>
    <message>
        <source>mi and gal</source>
        <translation>mi und gal</translation>
    </message>
    <message>
        <source>km and l</source>
        <translation>km und l</translation>
    </message>
    <message>
        <source>mi and l</source>
        <translation>mi und l</translation>
    </message>
    <message>
        <source>km and gal</source>
        <translation>km und gal</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Preset last input (per category)</source>
        <translation>Letzte Eingabe vorbelegen (je Kategorie)</translation>
    </message>
    <message>
        <source>Start with input</source>
        <translation>Mit Eingabe starten</translation>
    </message>
    <message>
        <source>Use big button input form</source>
        <translation>Eingabe mit großen Tasten verwenden</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>Anzeige:</translation>
    </message>
    <message>
        <source>Home Currency:</source>
        <translation>Heimatwährung:</translation>
    </message>
    <message>
        <source>Enter:</source>
        <translation>Eingabe:</translation>
    </message>
    <message>
        <source>Calculate:</source>
        <translation>Berechnung:</translation>
    </message>
    <message>
        <source>The car data could not be written.</source>
        <translation>Die Fahrzeugdaten konnten nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The options could not be saved; they apply until the program ends.</source>
        <translation>Die Optionen konnten nicht gespeichert werden; sie gelten bis zum Programmende.</translation>
    </message>
    <message>
        <source>there is no car yet in %1</source>
        <translation>in %1 gibt es noch kein Fahrzeug</translation>
    </message>
    <message>
        <source>cannot lock the data: %1</source>
        <translation>die Daten können nicht gesperrt werden: %1</translation>
    </message>
    <message>
        <source>cannot open the car %1: %2</source>
        <translation>das Fahrzeug %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot open the current car: %1</source>
        <translation>das aktuelle Fahrzeug kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>cannot open the car: %1</source>
        <translation>das Fahrzeug kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>the categories of the car cannot be kept: %1</source>
        <translation>die Kategorien des Fahrzeugs können nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>a car cannot be read: %1</source>
        <translation>ein Fahrzeug kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>--data-dir needs a folder</source>
        <translation>--data-dir braucht einen Ordner</translation>
    </message>
    <message>
        <source>A car cannot be read: %1</source>
        <translation>Ein Fahrzeug kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The car %1 cannot be read: %2</source>
        <translation>Das Fahrzeug %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>There is no car named %1.</source>
        <translation>Es gibt kein Fahrzeug namens %1.</translation>
    </message>
    <message>
        <source>No more cars can have names that begin like %1.</source>
        <translation>Es können keine weiteren Fahrzeuge Namen haben, die wie %1 beginnen.</translation>
    </message>
    <message>
        <source>No car is open.</source>
        <translation>Kein Fahrzeug ist geöffnet.</translation>
    </message>
    <message>
        <source>There is no category named %1.</source>
        <translation>Es gibt keine Kategorie namens %1.</translation>
    </message>
    <message>
        <source>the lock file %1 is a folder</source>
        <translation>die Sperrdatei %1 ist ein Ordner</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be written: %2</source>
        <translation>die Sperrdatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The data cannot be stored. Nothing was imported.
%1</source>
        <translation>Die Daten können nicht gespeichert werden. Nichts wurde importiert.
%1</translation>
    </message>
    <message>
        <source>The data cannot be stored.
%1</source>
        <translation>Die Daten können nicht gespeichert werden.
%1</translation>
    </message>
    <message>
        <source>The change could not be saved in the car&apos;s data.
%1</source>
        <translation>Die Änderung konnte nicht in den Fahrzeugdaten gespeichert werden.
%1</translation>
    </message>
    <message>
        <source>The car %1 cannot be opened.
%2</source>
        <translation>Das Fahrzeug %1 kann nicht geöffnet werden.
%2</translation>
    </message>
    <message>
        <source>The entry could not be removed.
%1</source>
        <translation>Der Eintrag konnte nicht gelöscht werden.
%1</translation>
    </message>
    <message>
        <source>The entry could not be saved; nothing was changed.
%1</source>
        <translation>Der Eintrag konnte nicht gespeichert werden; nichts wurde geändert.
%1</translation>
    </message>
    <message>
        <source>The car %1 cannot be opened:
%2</source>
        <translation>Das Fahrzeug %1 kann nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be locked:
%2</source>
        <translation>Der Datenordner %1 kann nicht gesperrt werden:
%2</translation>
    </message>
    <message>
        <source>There is no car data in %1.</source>
        <translation>In %1 gibt es keine Fahrzeugdaten.</translation>
    </message>
    <message>
        <source>The categories of the car cannot be kept:
%1</source>
        <translation>Die Kategorien des Fahrzeugs können nicht gespeichert werden:
%1</translation>
    </message>
    <message>
        <source>The pasted entry could not be saved in the car&apos;s data.
%1</source>
        <translation>Der eingefügte Eintrag konnte nicht in den Fahrzeugdaten gespeichert werden.
%1</translation>
    </message>
    <message>
        <source>The entry could not be removed from the car&apos;s data.
%1</source>
        <translation>Der Eintrag konnte nicht aus den Fahrzeugdaten gelöscht werden.
%1</translation>
    </message>
    <message>
        <source>the data it replaced is kept as the snapshot %1</source>
        <translation>die ersetzten Daten sind als Schnappschuss %1 aufbewahrt</translation>
    </message>
    <message>
        <source>--from takes %1</source>
        <translation>--from nimmt %1 an</translation>
    </message>
    <message>
        <source>--units takes %1</source>
        <translation>--units nimmt %1 an</translation>
    </message>
    <message>
        <source>%1 is about every car; --car does not apply</source>
        <translation>%1 betrifft alle Fahrzeuge; --car gilt hier nicht</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>a Palm file is no other program&apos;s export; --from does not apply</source>
        <translation>eine Palm-Datei ist kein Export eines anderen Programms; --from gilt hier nicht</translation>
    </message>
    <message>
        <source>the settings file %1 cannot be read: %2</source>
        <translation>die Einstellungsdatei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the car data cannot be read: %1</source>
        <translation>die Fahrzeugdaten können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the copy keeps a write-ahead log</source>
        <translation>die Kopie hat noch ein Write-Ahead-Log</translation>
    </message>
    <message>
        <source>the copy is damaged: %1</source>
        <translation>die Kopie ist beschädigt: %1</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>%1 is a file of the data itself; choose another name for the backup</source>
        <translation>%1 ist eine Datei der Daten selbst; wählen Sie einen anderen Namen für die Sicherung</translation>
    </message>
    <message>
        <source>there is no car data in %1</source>
        <translation>in %1 gibt es keine Fahrzeugdaten</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 gibt es nicht</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 ist keine Datei</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be copied into the data folder: %2</source>
        <translation>%1 kann nicht in den Datenordner kopiert werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a Gravelynth backup</source>
        <translation>%1 ist keine Gravelynth-Sicherung</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 was written by a newer version of Gravelynth</source>
        <translation>%1 wurde von einer neueren Version von Gravelynth geschrieben</translation>
    </message>
    <message>
        <source>%1 is damaged: the settings are missing</source>
        <translation>%1 ist beschädigt: die Einstellungen fehlen</translation>
    </message>
    <message>
        <source>the categories of the car %1 cannot be written: %2</source>
        <translation>die Kategorien des Fahrzeugs %1 können nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the categories of the car %1 cannot be written, so the snapshot would miss them; nothing was restored: %2</source>
        <translation>die Kategorien des Fahrzeugs %1 können nicht geschrieben werden, sie würden im Schnappschuss fehlen; nichts wurde wiederhergestellt: %2</translation>
    </message>
    <message>
        <source>the data cannot be kept in a snapshot first, so nothing was restored: %1</source>
        <translation>die Daten können nicht zuerst in einem Schnappschuss aufbewahrt werden, daher wurde nichts wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>the settings file %1 cannot be written: %2; nothing was restored</source>
        <translation>die Einstellungsdatei %1 kann nicht geschrieben werden: %2; nichts wurde wiederhergestellt</translation>
    </message>
    <message>
        <source>the car data cannot be replaced: %1; nothing was restored</source>
        <translation>die Fahrzeugdaten können nicht ersetzt werden: %1; nichts wurde wiederhergestellt</translation>
    </message>
    <message>
        <source>the settings file %1 cannot be written: %2; the cars are the backup&apos;s, the settings are not; the data as it was is in the snapshot %3</source>
        <translation>die Einstellungsdatei %1 kann nicht geschrieben werden: %2; die Fahrzeuge stammen aus der Sicherung, die Einstellungen nicht; die Daten wie zuvor liegen im Schnappschuss %3</translation>
    </message>
    <message>
        <source>the value is missing</source>
        <translation>der Wert fehlt</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the old snapshot %1 cannot be removed: %2</source>
        <translation>der alte Schnappschuss %1 kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>it holds no Fuelio backup</source>
        <translation>sie enthält keine Fuelio-Sicherung</translation>
    </message>
    <message>
        <source>The file %1 holds no data to import.</source>
        <translation>Die Datei %1 enthält keine Daten zum Importieren.</translation>
    </message>
    <message>
        <source>No line of the file %1 could be read; nothing was imported.</source>
        <translation>Keine Zeile der Datei %1 konnte gelesen werden; nichts wurde importiert.</translation>
    </message>
    <message>
        <source>The file %1 has lines that cannot be read; nothing was imported.</source>
        <translation>Die Datei %1 hat Zeilen, die nicht gelesen werden können; nichts wurde importiert.</translation>
    </message>
    <message>
        <source>The data cannot be stored: %1</source>
        <translation>Die Daten können nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Nichts wurde importiert.</translation>
    </message>
    <message>
        <source>Are its gallons imperial gallons?
(&quot;No&quot;: US gallons)</source>
        <translation>Sind ihre Gallonen imperiale Gallonen?
(„Nein“: US-Gallonen)</translation>
    </message>
    <message>
        <source>The file %1 holds %2 vehicles: each goes into a car of its own, none into the current car.</source>
        <translation>Die Datei %1 enthält %2 Fahrzeuge: Jedes kommt in ein eigenes Fahrzeug, keines in das aktuelle.</translation>
    </message>
    <message>
        <source>Do you want to import &quot;%1&quot; as a car of its own?
(&quot;No&quot; will import for the current car &quot;%2&quot;)</source>
        <translation>Möchten Sie „%1“ als eigenes Fahrzeug importieren?
(„Nein“ importiert in das aktuelle Fahrzeug „%2“)</translation>
    </message>
    <message>
        <source>Line %1: the cost is too large in the currency of the car.</source>
        <translation>Zeile %1: Die Kosten sind in der Währung des Fahrzeugs zu hoch.</translation>
    </message>
    <message>
        <source>Line %1 has a cost in &quot;%2&quot;, which is not the currency of the car &quot;%3&quot; (&quot;%4&quot;) and is not in the currency table. Add &quot;%2&quot; with its factor under Currencies and import again.</source>
        <translation>Zeile %1 hat Kosten in „%2“, das ist weder die Währung des Fahrzeugs „%3“ („%4“) noch steht sie in der Währungstabelle. Fügen Sie „%2“ mit seinem Faktor unter Währungen hinzu und importieren Sie erneut.</translation>
    </message>
    <message>
        <source>Line %1: the odometer or the fuel is too large in the units of the car.</source>
        <translation>Zeile %1: Kilometerstand oder Kraftstoff sind in den Einheiten des Fahrzeugs zu groß.</translation>
    </message>
    <message>
        <source>Line %1: the odometer is too large in the units of the car.</source>
        <translation>Zeile %1: Der Kilometerstand ist in den Einheiten des Fahrzeugs zu groß.</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>Line %1 of %2: %3</source>
        <translation>Zeile %1 von %2: %3</translation>
    </message>
    <message>
        <source>... and %1 more.</source>
        <translation>... und %1 weitere.</translation>
    </message>
    <message>
        <source>Imported from %1 into %2.</source>
        <translation>Aus %1 in %2 importiert.</translation>
    </message>
    <message>
        <source>Skipped as already present: %1.</source>
        <translation>Übersprungen, weil schon vorhanden: %1.</translation>
    </message>
    <message>
        <source>Refused lines: %1</source>
        <translation>Abgelehnte Zeilen: %1</translation>
    </message>
    <message>
        <source>the line is longer than %1 characters</source>
        <translation>die Zeile ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>the line has %1 fields and no column &quot;%2&quot;</source>
        <translation>die Zeile hat %1 Felder und keine Spalte „%2“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the column &quot;%2&quot; is no number</source>
        <translation>„%1“ in der Spalte „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>the number %1 in the column &quot;%2&quot; is too large</source>
        <translation>die Zahl %1 in der Spalte „%2“ ist zu groß</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; cannot hold the negative number %2</source>
        <translation>die Spalte „%1“ kann die negative Zahl %2 nicht aufnehmen</translation>
    </message>
    <message>
        <source>the date in the column &quot;%1&quot; is missing</source>
        <translation>das Datum in der Spalte „%1“ fehlt</translation>
    </message>
    <message>
        <source>the date &quot;%1&quot; does not parse</source>
        <translation>das Datum „%1“ ist nicht lesbar</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the column &quot;%2&quot; is neither yes nor no</source>
        <translation>„%1“ in der Spalte „%2“ ist weder ja noch nein</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>the line stands before the first section (such as &quot;## Log&quot;)</source>
        <translation>die Zeile steht vor dem ersten Abschnitt (etwa „## Log“)</translation>
    </message>
    <message>
        <source>the file has no section such as &quot;## Log&quot;</source>
        <translation>die Datei hat keinen Abschnitt wie „## Log“</translation>
    </message>
    <message>
        <source>the cost of the line is too large</source>
        <translation>die Kosten der Zeile sind zu hoch</translation>
    </message>
    <message>
        <source>the header of &quot;## Costs&quot; has no column &quot;%1&quot;</source>
        <translation>der Kopf von „## Costs“ hat keine Spalte „%1“</translation>
    </message>
    <message>
        <source>a repetition of %1 months is too long</source>
        <translation>eine Wiederholung nach %1 Monaten ist zu lang</translation>
    </message>
    <message>
        <source>Cost type %1</source>
        <translation>Kostenart %1</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Schlagwörter</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Tankstelle</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Leistungen</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Kauf</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the first line names neither the column &quot;%1&quot; nor &quot;%2&quot;</source>
        <translation>die erste Zeile nennt weder die Spalte „%1“ noch „%2“</translation>
    </message>
    <message>
        <source>the first line has no column &quot;%1&quot;</source>
        <translation>die erste Zeile hat keine Spalte „%1“</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparatur</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Nachrüstung</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Wartung</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Steuer</translation>
    </message>
    <message>
        <source>the fueling type &quot;%1&quot; is none of 0, 1, 2 or 3</source>
        <translation>die Tankart „%1“ ist keine von 0, 1, 2 oder 3</translation>
    </message>
    <message>
        <source>a file inside it is larger than any file of its kind can be</source>
        <translation>eine Datei darin ist größer, als eine Datei dieser Art sein kann</translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation>sie enthält mehr als %1 Dateien</translation>
    </message>
    <message>
        <source>it holds another archive (%1)</source>
        <translation>sie enthält ein weiteres Archiv (%1)</translation>
    </message>
    <message>
        <source>Gravelynth Backup (%1)</source>
        <translation>Gravelynth-Sicherung (%1)</translation>
    </message>
    <message>
        <source>All data was backed up to %1.</source>
        <translation>Alle Daten wurden in %1 gesichert.</translation>
    </message>
    <message>
        <source>The backup could not be written:
%1</source>
        <translation>Die Sicherung konnte nicht geschrieben werden:
%1</translation>
    </message>
    <message>
        <source>The settings cannot be saved to %1, so they would be missing; nothing was done.</source>
        <translation>Die Einstellungen können nicht in %1 gespeichert werden und würden fehlen; nichts wurde getan.</translation>
    </message>
    <message>
        <source>Replace all cars, entries, settings and currencies with those of the backup %1?

The data you have now is kept as a snapshot first.</source>
        <translation>Alle Fahrzeuge, Einträge, Einstellungen und Währungen durch die der Sicherung %1 ersetzen?

Ihre jetzigen Daten werden zuerst als Schnappschuss aufbewahrt.</translation>
    </message>
    <message>
        <source>The data could not be restored:
%1</source>
        <translation>Die Daten konnten nicht wiederhergestellt werden:
%1</translation>
    </message>
    <message>
        <source>All data was restored from %1.

The data it replaced is kept as the snapshot %2.</source>
        <translation>Alle Daten wurden aus %1 wiederhergestellt.

Die ersetzten Daten sind als Schnappschuss %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>The daily snapshot of your data could not be written:
%1</source>
        <translation>Der tägliche Schnappschuss Ihrer Daten konnte nicht geschrieben werden:
%1</translation>
    </message>
    <message>
        <source>Other programs&apos; exports</source>
        <translation>Exporte anderer Programme</translation>
    </message>
    <message>
        <source>%1: the data was imported into the car %2, but the settings file %3 cannot be written, so %2 is not the current car</source>
        <translation>%1: Die Daten wurden in das Auto %2 importiert, aber die Einstellungsdatei %3 kann nicht geschrieben werden, daher ist %2 nicht das aktuelle Auto</translation>
    </message>
    <message>
        <source>Added: %1, %2, %3, %4.</source>
        <translation>Hinzugefügt: %1, %2, %3, %4.</translation>
    </message>
    <message numerus="yes">
        <source>%n refuels</source>
        <translation>
            <numerusform>%n Tankvorgang</numerusform>
            <numerusform>%n Tankvorgänge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other costs</source>
        <translation>
            <numerusform>%n sonstige Kosten</numerusform>
            <numerusform>%n sonstige Kosten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n recurring costs</source>
        <translation>
            <numerusform>%n regelmäßige Kosten</numerusform>
            <numerusform>%n regelmäßige Kosten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n reminders</source>
        <translation>
            <numerusform>%n Erinnerung</numerusform>
            <numerusform>%n Erinnerungen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 does not say its units: say --units %2</source>
        <translation>%1 nennt seine Einheiten nicht: geben Sie --units %2 an</translation>
    </message>
    <message>
        <source>The file %1 does not say its units.
Are its distances in kilometres?
(&quot;No&quot;: miles)</source>
        <translation>Die Datei %1 nennt ihre Einheiten nicht.
Sind ihre Strecken in Kilometern?
(„Nein“: Meilen)</translation>
    </message>
    <message>
        <source>Is its fuel in litres?
(&quot;No&quot;: gallons)</source>
        <translation>Ist ihr Kraftstoff in Litern?
(„Nein“: Gallonen)</translation>
    </message>
    <message>
        <source>Remarks: %1</source>
        <translation>Anmerkungen: %1</translation>
    </message>
    <message>
        <source>the section &quot;%1&quot; is not imported (lines in it: %2)</source>
        <translation>der Abschnitt „%1“ wird nicht importiert (Zeilen darin: %2)</translation>
    </message>
    <message>
        <source>Fuel (tank 2)</source>
        <translation>Kraftstoff (Tank 2)</translation>
    </message>
    <message>
        <source>Fuel of tank 2</source>
        <translation>Kraftstoff von Tank 2</translation>
    </message>
    <message>
        <source>%1 (Fuelio&apos;s unit %2)</source>
        <translation>%1 (Fuelio-Einheit %2)</translation>
    </message>
    <message>
        <source>the fuel of tank 2 is in a unit the car cannot hold: the line is a cost, its amount in the note</source>
        <translation>der Kraftstoff von Tank 2 hat eine Einheit, die das Fahrzeug nicht führen kann: die Zeile wird zu Kosten, ihre Menge steht in der Notiz</translation>
    </message>
    <message>
        <source>the line has neither an odometer reading nor a trip distance</source>
        <translation>die Zeile hat weder einen Kilometerstand noch eine Teilstrecke</translation>
    </message>
    <message>
        <source>the line has no odometer reading, and no fueling with one is linked to it by trip distances</source>
        <translation>die Zeile hat keinen Kilometerstand, und keine Betankung mit einem ist über Teilstrecken mit ihr verbunden</translation>
    </message>
    <message>
        <source>the odometer reading counted from the trip distances is too large</source>
        <translation>der aus den Teilstrecken gezählte Kilometerstand ist zu groß</translation>
    </message>
    <message>
        <source>Backing up all data...</source>
        <translation>Alle Daten werden gesichert...</translation>
    </message>
    <message>
        <source>Restoring all data...</source>
        <translation>Alle Daten werden wiederhergestellt...</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be written, so the next restore does not open in the folder %2.</source>
        <translation>Die Einstellungsdatei %1 kann nicht geschrieben werden, daher öffnet die nächste Wiederherstellung nicht im Ordner %2.</translation>
    </message>
    <message>
        <source>The entry could not be saved, and the data file can no longer be opened; the next start shows whether the entry was stored.
%1</source>
        <translation>Der Eintrag konnte nicht gespeichert werden, und die Datendatei lässt sich nicht mehr öffnen; erst der nächste Start zeigt, ob der Eintrag gespeichert wurde.
%1</translation>
    </message>
    <message>
        <source>No more digits fit here</source>
        <translation>Hier passen keine weiteren Ziffern hin</translation>
    </message>
    <message>
        <source>Edit Entry</source>
        <translation>Eintrag bearbeiten</translation>
    </message>
    <message>
        <source>First Entry</source>
        <translation>Erster Eintrag</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Gutschrift</translation>
    </message>
    <message>
        <source>New Entry</source>
        <translation>Neuer Eintrag</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Odometer</source>
        <translation>Kilometerstand</translation>
    </message>
    <message>
        <source>Ima&amp;ge</source>
        <translation>&amp;Bild</translation>
    </message>
    <message>
        <source>&amp;Save Image...</source>
        <translation>Bild &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Copy Image</source>
        <translation>Bild &amp;kopieren</translation>
    </message>
    <message>
        <source>PNG Image (*.png)|*.png|SVG Image (*.svg)|*.svg||</source>
        <translation>PNG-Bild (*.png)|*.png|SVG-Bild (*.svg)|*.svg||</translation>
    </message>
    <message>
        <source>--size goes with --image</source>
        <translation>--size gehört zu --image</translation>
    </message>
    <message>
        <source>%1: the picture&apos;s name must end in .png or .svg</source>
        <translation>%1: der Name des Bildes muss auf .png oder .svg enden</translation>
    </message>
    <message>
        <source>--size takes WIDTHxHEIGHT, each from %1 to %2</source>
        <translation>--size erwartet BREITExHÖHE, jeweils von %1 bis %2</translation>
    </message>
    <message>
        <source>%1: the report&apos;s name must end in .pdf</source>
        <translation>%1: der Name des Berichts muss auf .pdf enden</translation>
    </message>
    <message>
        <source>  chart TYPE --image FILE.png|FILE.svg [--size WIDTHxHEIGHT]
                                         the chart as a picture (640x480 unless --size says)
  report FILE.pdf [--span all|this-quarter|last-quarter|this-year|last-year | --from YYYY-MM-DD --to YYYY-MM-DD] [--category NAME]
                                         the vehicle report of the car: summary, charts,
                                         recurring costs, reminders and the log of the span, as a PDF
</source>
        <translation>  chart TYP --image DATEI.png|DATEI.svg [--size BREITExHÖHE]
                                         das Diagramm als Bild (640x480, wenn --size nichts anderes sagt)
  report DATEI.pdf [--span all|this-quarter|last-quarter|this-year|last-year | --from JJJJ-MM-TT --to JJJJ-MM-TT] [--category NAME]
                                         der Fahrzeugbericht: Übersicht, Diagramme, regelmäßige
                                         Kosten, Erinnerungen und die Einträge des Zeitraums, als PDF
</translation>
    </message>
    <message>
        <source>%1: a picture needs a width and a height</source>
        <translation>%1: ein Bild braucht eine Breite und eine Höhe</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Vehicle Report</source>
        <translation>Fahrzeugbericht</translation>
    </message>
    <message>
        <source>Car: %1</source>
        <translation>Fahrzeug: %1</translation>
    </message>
    <message>
        <source>Time span: %1</source>
        <translation>Zeitraum: %1</translation>
    </message>
    <message>
        <source>Category: %1</source>
        <translation>Kategorie: %1</translation>
    </message>
    <message>
        <source>Printed on: %1</source>
        <translation>Gedruckt am: %1</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Next due</source>
        <translation>Nächste Fälligkeit</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>This is the first entry of the car: enter the date and the odometer reading of a full refuel (type the reading, or tap the digits above).
The next full refuel then gives the first consumption figure.</source>
        <translation>Dies ist der erste Eintrag des Fahrzeugs: Geben Sie Datum und Kilometerstand einer vollen Betankung ein (tippen Sie den Stand ein oder die Ziffern oben an).
Die nächste volle Betankung ergibt dann den ersten Verbrauchswert.</translation>
    </message>
    <message>
        <source>Limited to %1 by the entry of %2</source>
        <translation>Auf %1 begrenzt durch den Eintrag vom %2</translation>
    </message>
    <message>
        <source>Raised to %1, the lowest reading</source>
        <translation>Auf %1 angehoben, den kleinsten Stand</translation>
    </message>
    <message>
        <source>Rounded to %1: pump prices end in 9</source>
        <translation>Auf %1 gerundet: Zapfsäulenpreise enden auf 9</translation>
    </message>
    <message>
        <source>Too large for this row: only the last digits show</source>
        <translation>Zu groß für diese Zeile: nur die letzten Ziffern werden gezeigt</translation>
    </message>
    <message>
        <source>A category named %1 exists already.
Move every entry of %2 into %1 and keep %1 alone?</source>
        <translation>Eine Kategorie namens %1 gibt es bereits.
Alle Einträge von %2 nach %1 verschieben und nur %1 behalten?</translation>
    </message>
    <message>
        <source>The factor %1 cannot scale the records.</source>
        <translation>Mit dem Faktor %1 lassen sich die Einträge nicht umrechnen.</translation>
    </message>
    <message>
        <source>The settings could not be saved, so nothing was changed: no record was scaled and the car keeps its units and currency.
%1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden; nichts wurde geändert: kein Eintrag wurde umgerechnet, und das Fahrzeug behält seine Einheiten und Währung.
%1</translation>
    </message>
    <message>
        <source>The entry of %1 would hold a value too large to keep after scaling.</source>
        <translation>Der Eintrag vom %1 hätte nach dem Umrechnen einen zu großen Wert.</translation>
    </message>
    <message>
        <source>Credits of %1 %2 are not counted as costs.</source>
        <translation>Gutschriften über %1 %2 sind nicht als Kosten gezählt.</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;All Categories</source>
        <translation>&amp;Alle Kategorien</translation>
    </message>
    <message>
        <source>&amp;Edit Categories...</source>
        <translation>Kategorien &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Edit Cars...</source>
        <translation>Fahrzeuge &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>&amp;Back Up All Data...</source>
        <translation>Alle Daten &amp;sichern...</translation>
    </message>
    <message>
        <source>&amp;Restore All Data...</source>
        <translation>Alle Daten &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Log...</source>
        <translation>&amp;Einträge...</translation>
    </message>
    <message>
        <source>&amp;Charts...</source>
        <translation>&amp;Diagramme...</translation>
    </message>
    <message>
        <source>&amp;Recurring Costs...</source>
        <translation>&amp;Regelmäßige Kosten...</translation>
    </message>
    <message>
        <source>Re&amp;minders...</source>
        <translation>Er&amp;innerungen...</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Currencies...</source>
        <translation>&amp;Währungen...</translation>
    </message>
    <message>
        <source>&amp;Enter Credit...</source>
        <translation>&amp;Gutschrift eingeben...</translation>
    </message>
    <message>
        <source>&amp;Cost</source>
        <translation>&amp;Kosten</translation>
    </message>
    <message>
        <source>&amp;Fuel</source>
        <translation>K&amp;raftstoff</translation>
    </message>
    <message>
        <source>&amp;Economy</source>
        <translation>&amp;Effizienz</translation>
    </message>
    <message>
        <source>C&amp;onsumption</source>
        <translation>&amp;Verbrauch</translation>
    </message>
    <message>
        <source>Fuel &amp;Price</source>
        <translation>Kraftstoff&amp;preis</translation>
    </message>
    <message>
        <source>&amp;Distance</source>
        <translation>&amp;Strecke</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>E&amp;ntfernen</translation>
    </message>
    <message>
        <source>Fuel &amp;Economy</source>
        <translation>Kraftstoff&amp;effizienz</translation>
    </message>
    <message>
        <source>Fuel &amp;Consumption</source>
        <translation>Kraftstoff&amp;verbrauch</translation>
    </message>
    <message>
        <source>&amp;Monthly Cost</source>
        <translation>&amp;Monatliche Kosten</translation>
    </message>
    <message>
        <source>Monthly Mi&amp;leage</source>
        <translation>&amp;Strecke pro Monat</translation>
    </message>
    <message>
        <source>C&amp;ost Per Category</source>
        <translation>&amp;Kosten je Kategorie</translation>
    </message>
    <message>
        <source>M&amp;ileage Per Category</source>
        <translation>S&amp;trecke je Kategorie</translation>
    </message>
    <message>
        <source>&amp;All Entries</source>
        <translation>&amp;Alle Einträge</translation>
    </message>
    <message>
        <source>This &amp;Quarter</source>
        <translation>&amp;Dieses Quartal</translation>
    </message>
    <message>
        <source>&amp;Last Quarter</source>
        <translation>&amp;Letztes Quartal</translation>
    </message>
    <message>
        <source>&amp;This Year</source>
        <translation>Dieses &amp;Jahr</translation>
    </message>
    <message>
        <source>Last &amp;Year</source>
        <translation>Letztes Ja&amp;hr</translation>
    </message>
    <message>
        <source>Unit Changed</source>
        <translation>Einheit geändert</translation>
    </message>
    <message>
        <source>the data folder %1 is not a folder</source>
        <translation>der Datenordner %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>cannot open the car data: %1; it cannot be kept aside either, so nothing was restored: %2</source>
        <translation>die Fahrzeugdaten können nicht geöffnet werden: %1; sie können auch nicht beiseitegelegt werden, daher wurde nichts wiederhergestellt: %2</translation>
    </message>
    <message>
        <source>the car data could not be opened (%1) and was moved to %2, but a new store cannot be made: %3; nothing was restored</source>
        <translation>die Fahrzeugdaten konnten nicht geöffnet werden (%1) und wurden nach %2 verschoben, aber ein neuer Speicher kann nicht angelegt werden: %3; nichts wurde wiederhergestellt</translation>
    </message>
    <message>
        <source>%1; the car data that could not be opened (%2) is kept as %3</source>
        <translation>%1; die Fahrzeugdaten, die nicht geöffnet werden konnten (%2), sind als %3 aufbewahrt</translation>
    </message>
    <message>
        <source>the car data could not be opened (%1) and is kept as %2; the backup was restored</source>
        <translation>die Fahrzeugdaten konnten nicht geöffnet werden (%1) und sind als %2 aufbewahrt; die Sicherung wurde wiederhergestellt</translation>
    </message>
    <message numerus="yes">
        <source>%n records cannot be read</source>
        <translation>
            <numerusform>%n Datensatz kann nicht gelesen werden</numerusform>
            <numerusform>%n Datensätze können nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message>
        <source>the car data cannot be read: it was made by a newer version of Gravelynth</source>
        <translation>die Fahrzeugdaten können nicht gelesen werden: sie stammen von einer neueren Version von Gravelynth</translation>
    </message>
    <message>
        <source>%1 is not a regular file; choose another name for the backup</source>
        <translation>%1 ist keine gewöhnliche Datei; wählen Sie einen anderen Namen für die Sicherung</translation>
    </message>
    <message>
        <source>%1 is damaged: its content does not match its checksum</source>
        <translation>%1 ist beschädigt: ihr Inhalt passt nicht zu ihrer Prüfsumme</translation>
    </message>
    <message>
        <source>%1 was written by an earlier version without a checksum; each of its records was checked instead</source>
        <translation>%1 wurde von einer früheren Version ohne Prüfsumme geschrieben; stattdessen wurde jeder ihrer Datensätze geprüft</translation>
    </message>
    <message>
        <source>%1 is damaged: the cars are missing</source>
        <translation>%1 ist beschädigt: die Fahrzeuge fehlen</translation>
    </message>
    <message>
        <source>%1 is damaged: a car cannot be read: %2</source>
        <translation>%1 ist beschädigt: ein Fahrzeug kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: the car %2 cannot be opened: %3</source>
        <translation>%1 ist beschädigt: das Fahrzeug %2 kann nicht geöffnet werden: %3</translation>
    </message>
    <message>
        <source>%1 is damaged: a car has lost its name</source>
        <translation>%1 ist beschädigt: ein Fahrzeug hat seinen Namen verloren</translation>
    </message>
    <message>
        <source>%1; the data is unchanged</source>
        <translation>%1; die Daten sind unverändert</translation>
    </message>
    <message>
        <source>the lock file %1 is a link and cannot be replaced: %2</source>
        <translation>die Sperrdatei %1 ist ein Verweis und kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>the lock file %1 is not a regular file; remove it and start again</source>
        <translation>die Sperrdatei %1 ist keine gewöhnliche Datei; entfernen Sie sie und starten Sie erneut</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be read: %2</source>
        <translation>die Sperrdatei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be locked: %2</source>
        <translation>die Sperrdatei %1 kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>the lock file %1 keeps changing</source>
        <translation>die Sperrdatei %1 ändert sich ständig</translation>
    </message>
    <message>
        <source>%1 cannot be moved aside</source>
        <translation>%1 kann nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>a file inside it inflates to more than %1 times its packed size, which no real backup does</source>
        <translation>eine Datei darin entpackt sich auf mehr als das %1-Fache ihrer gepackten Größe, was keine echte Sicherung tut</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>partial</source>
        <translation>teilweise</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlend</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>the pages could not be drawn</source>
        <translation>die Seiten konnten nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>Re&amp;port...</source>
        <translation>&amp;Bericht...</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>From - To</source>
        <translation>Von - Bis</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Als PDF speichern...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>PDF Document (*.pdf)|*.pdf||</source>
        <translation>PDF-Dokument (*.pdf)|*.pdf||</translation>
    </message>
    <message>
        <source>Writing the report...</source>
        <translation>Der Bericht wird geschrieben...</translation>
    </message>
    <message>
        <source>Printing the report...</source>
        <translation>Der Bericht wird gedruckt...</translation>
    </message>
    <message>
        <source>The report could not be printed.</source>
        <translation>Der Bericht konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>%1: its dates read both day first and month first: say --date-order %2</source>
        <translation>%1: ihre Daten lassen sich mit dem Tag oder mit dem Monat zuerst lesen: geben Sie --date-order %2 an</translation>
    </message>
    <message>
        <source>%1 does not say whether its records are services, repairs or upgrades: say --kind %2</source>
        <translation>%1 sagt nicht, ob ihre Einträge Wartungen, Reparaturen oder Nachrüstungen sind: geben Sie --kind %2 an</translation>
    </message>
    <message>
        <source>--date-order takes %1</source>
        <translation>--date-order nimmt %1 an</translation>
    </message>
    <message>
        <source>--kind takes %1</source>
        <translation>--kind nimmt %1 an</translation>
    </message>
    <message>
        <source>--currency takes a currency of up to 3 characters, such as EUR</source>
        <translation>--currency nimmt eine Währung aus höchstens 3 Zeichen an, etwa EUR</translation>
    </message>
    <message>
        <source>The file %1 is in none of the formats Gravelynth reads (tried: %2); nothing was imported.</source>
        <translation>Die Datei %1 ist in keinem der Formate, die Gravelynth liest (versucht: %2); nichts wurde importiert.</translation>
    </message>
    <message>
        <source>it is in none of the formats read (tried: %1)</source>
        <translation>sie ist in keinem der gelesenen Formate (versucht: %1)</translation>
    </message>
    <message>
        <source>The dates of the file %1 can be read day first or month first, and the file does not tell which.
Are they day/month/year?
(&quot;No&quot;: month/day/year)</source>
        <translation>Die Daten der Datei %1 lassen sich mit dem Tag oder mit dem Monat zuerst lesen, und die Datei sagt nicht, welches gilt.
Sind sie Tag/Monat/Jahr?
(„Nein“: Monat/Tag/Jahr)</translation>
    </message>
    <message>
        <source>The file %1 does not say what its records are.
Are they services?
(&quot;No&quot;: repairs or upgrades)</source>
        <translation>Die Datei %1 sagt nicht, was ihre Einträge sind.
Sind es Wartungen?
(„Nein“: Reparaturen oder Nachrüstungen)</translation>
    </message>
    <message>
        <source>Are they repairs?
(&quot;No&quot;: upgrades)</source>
        <translation>Sind es Reparaturen?
(„Nein“: Nachrüstungen)</translation>
    </message>
    <message>
        <source>no odometer reading: %1 %2 taken from the readings around its date</source>
        <translation>kein Kilometerstand: %1 %2 aus den Ständen um ihr Datum übernommen</translation>
    </message>
    <message>
        <source>the header of &quot;## Log&quot; has no column &quot;%1&quot;</source>
        <translation>der Kopf von „## Log“ hat keine Spalte „%1“</translation>
    </message>
    <message numerus="yes">
        <source>%n refuels of CNG are in kilograms: they are kept in the category &quot;%1&quot;, each with its kilograms as the fuel figure</source>
        <translation>
            <numerusform>%n Tankvorgang mit CNG ist in Kilogramm: er steht in der Kategorie „%1“, mit seinen Kilogramm als Kraftstoffmenge</numerusform>
            <numerusform>%n Tankvorgänge mit CNG sind in Kilogramm: sie stehen in der Kategorie „%1“, jeder mit seinen Kilogramm als Kraftstoffmenge</numerusform>
        </translation>
    </message>
    <message>
        <source>The costs of the file %1 are in &quot;%2&quot;, which is not the currency of the car &quot;%3&quot; (&quot;%4&quot;) and is not in the currency table. Add &quot;%2&quot; with its factor under Currencies and import again.</source>
        <translation>Die Kosten der Datei %1 sind in „%2“, das nicht die Währung des Fahrzeugs „%3“ („%4“) ist und nicht in der Währungstabelle steht. Fügen Sie „%2“ mit seinem Faktor unter Währungen hinzu und importieren Sie erneut.</translation>
    </message>
    <message>
        <source>The file %1 gives its figures in %2; the car &quot;%3&quot; keeps them in %4.
They are converted into the car&apos;s units and currency.</source>
        <translation>Die Datei %1 gibt ihre Werte in %2 an; das Fahrzeug „%3“ führt sie in %4.
Sie werden in die Einheiten und die Währung des Fahrzeugs umgerechnet.</translation>
    </message>
    <message>
        <source>Line %1: the figures are too large in the units of the car; nothing was imported.</source>
        <translation>Zeile %1: die Werte sind in den Einheiten des Fahrzeugs zu groß; nichts wurde importiert.</translation>
    </message>
    <message>
        <source>Change tires</source>
        <translation>Reifenwechsel</translation>
    </message>
    <message>
        <source>Change oil</source>
        <translation>Ölwechsel</translation>
    </message>
    <message>
        <source>Insurance</source>
        <translation>Versicherung</translation>
    </message>
    <message>
        <source>Inspection</source>
        <translation>Hauptuntersuchung</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Bußgeld</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>Parken</translation>
    </message>
    <message>
        <source>Toll</source>
        <translation>Maut</translation>
    </message>
    <message>
        <source>Spare parts</source>
        <translation>Ersatzteile</translation>
    </message>
    <message>
        <source>Vegetable oil</source>
        <translation>Pflanzenöl</translation>
    </message>
    <message>
        <source>Premium diesel</source>
        <translation>Premium-Diesel</translation>
    </message>
    <message>
        <source>Regular petrol</source>
        <translation>Normalbenzin</translation>
    </message>
    <message>
        <source>Premium petrol 100</source>
        <translation>Premium-Benzin 100</translation>
    </message>
    <message>
        <source>Two-stroke mix</source>
        <translation>Zweitakt-Gemisch</translation>
    </message>
    <message>
        <source>Premium petrol 95</source>
        <translation>Premium-Benzin 95</translation>
    </message>
    <message>
        <source>Electricity</source>
        <translation>Strom</translation>
    </message>
    <message numerus="yes">
        <source>%n fuelings of gas (kilograms) or electricity (kWh) are kept in a category of their own, each with its amount as the fuel figure</source>
        <translation>
            <numerusform>%n Betankung mit Gas (Kilogramm) oder Strom (kWh) steht in einer eigenen Kategorie, mit ihrer Menge als Kraftstoffmenge</numerusform>
            <numerusform>%n Betankungen mit Gas (Kilogramm) oder Strom (kWh) stehen in einer eigenen Kategorie, jede mit ihrer Menge als Kraftstoffmenge</numerusform>
        </translation>
    </message>
    <message>
        <source>odometers and fuel into the units of the car &quot;%1&quot;</source>
        <translation>Kilometerstände und Kraftstoff in die Einheiten des Fahrzeugs „%1“</translation>
    </message>
    <message>
        <source>costs in &quot;%1&quot; into &quot;%2&quot; with the currency table</source>
        <translation>Kosten in „%1“ nach „%2“ mit der Währungstabelle</translation>
    </message>
    <message>
        <source>Converted: %1.</source>
        <translation>Umgerechnet: %1.</translation>
    </message>
    <message>
        <source>gravelynth-cli [--data-dir DIR] [--car NAME] [--today YYYY-MM-DD] COMMAND
gravelynth-cli --help | --version
  cars                                   the car names, one a line
  summary [--span all|this-quarter|last-quarter|this-year|last-year | --from YYYY-MM-DD --to YYYY-MM-DD] [--category NAME]
                                         the summary rows, title TAB value, exactly as the main list shows them
  log [--category NAME] [--column cost|fuel|economy|consumption|price|distance]
                                         date TAB mileage TAB value, as the log list shows them
  chart TYPE                             the points of chart TYPE (0-6): x text TAB y text TAB label
  import FILE [--into current|new] [--stop-on-invalid]
  import FILE --from auto|fuelly|fuelio|lubelogger|spritmonitor
         [--units km-l|mi-gal|mi-impgal|mi-l|km-gal] [--into current|new] [--stop-on-invalid]
         [--currency CUR] [--date-order dmy|mdy|ymd] [--kind service|repair|upgrade]
                                         another program&apos;s export (CSV, or Fuelio&apos;s zip); new: the
                                         car named after the vehicle; --units where the file has none;
                                         --currency for a car made for the file (else the file&apos;s
                                         most common); --date-order where the file&apos;s dates read
                                         both ways; --kind for LubeLogger records of unsaid kind
  export FILE
  export-recurring FILE | import-recurring FILE | export-reminders FILE | import-reminders FILE
  reminders [--due]                      the reminders&apos; list texts; --due: only those due today
  backup FILE                            every car, entry, setting and currency in one file; works
                                         while Gravelynth runs
  restore FILE|SNAPSHOT                  replaces all data by a backup&apos;s or a snapshot&apos;s; the data
                                         it replaces is kept as a snapshot first
  snapshots                              the snapshots, oldest first: name TAB time taken
</source>
        <translation>gravelynth-cli [--data-dir ORDNER] [--car NAME] [--today JJJJ-MM-TT] BEFEHL
gravelynth-cli --help | --version
  cars                                   die Fahrzeugnamen, einer je Zeile
  summary [--span all|this-quarter|last-quarter|this-year|last-year | --from JJJJ-MM-TT --to JJJJ-MM-TT] [--category NAME]
                                         die Zeilen der Übersicht, Titel TAB Wert, genau wie die Hauptliste sie zeigt
  log [--category NAME] [--column cost|fuel|economy|consumption|price|distance]
                                         Datum TAB Kilometerstand TAB Wert, wie die Eintragsliste sie zeigt
  chart ART                              die Punkte des Diagramms ART (0-6): x-Text TAB y-Text TAB Beschriftung
  import DATEI [--into current|new] [--stop-on-invalid]
  import DATEI --from auto|fuelly|fuelio|lubelogger|spritmonitor
         [--units km-l|mi-gal|mi-impgal|mi-l|km-gal] [--into current|new] [--stop-on-invalid]
         [--currency WÄHRUNG] [--date-order dmy|mdy|ymd] [--kind service|repair|upgrade]
                                         der Export eines anderen Programms (CSV oder Fuelios Zip); new:
                                         das Fahrzeug heißt wie im Export; --units, wo die Datei keine nennt;
                                         --currency für ein Fahrzeug, das für die Datei angelegt wird (sonst
                                         ihre häufigste); --date-order, wo sich die Daten der Datei in beiden
                                         Reihenfolgen lesen lassen; --kind für LubeLogger-Einträge ohne Art
  export DATEI
  export-recurring DATEI | import-recurring DATEI | export-reminders DATEI | import-reminders DATEI
  reminders [--due]                      die Listentexte der Erinnerungen; --due: nur die heute fälligen
  backup DATEI                           alle Fahrzeuge, Einträge, Einstellungen und Währungen in einer
                                         Datei; geht auch, während Gravelynth läuft
  restore DATEI|SCHNAPPSCHUSS            ersetzt alle Daten durch die einer Sicherung oder eines
                                         Schnappschusses; die ersetzten Daten werden zuerst als
                                         Schnappschuss aufbewahrt
  snapshots                              die Schnappschüsse, älteste zuerst: Name TAB Aufnahmezeit
</translation>
    </message>
    <message>
        <source>All Entries</source>
        <translation>Alle Einträge</translation>
    </message>
    <message>
        <source>This Quarter</source>
        <translation>Dieses Quartal</translation>
    </message>
    <message>
        <source>Last Quarter</source>
        <translation>Letztes Quartal</translation>
    </message>
    <message>
        <source>This Year</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>Letztes Jahr</translation>
    </message>
    <message>
        <source>Cost Per Category</source>
        <translation>Kosten je Kategorie</translation>
    </message>
    <message>
        <source>Mileage Per Category</source>
        <translation>Strecke je Kategorie</translation>
    </message>
    <message>
        <source>Fuel Consumption</source>
        <translation>Kraftstoffverbrauch</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Kosten</translation>
    </message>
</context>
</TS>
