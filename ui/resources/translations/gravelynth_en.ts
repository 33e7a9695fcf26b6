<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Gravelynth</name>
    <message numerus="yes">
        <source>%n more lines were skipped.</source>
        <translation>
            <numerusform>%n more line was skipped.</numerusform>
            <numerusform>%n more lines were skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The import was cancelled at line %1; the %n entries read before it were stored.</source>
        <translation>
            <numerusform>The import was cancelled at line %1; the %n entry read before it was stored.</numerusform>
            <numerusform>The import was cancelled at line %1; the %n entries read before it were stored.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n refuels</source>
        <translation>
            <numerusform>%n refuel</numerusform>
            <numerusform>%n refuels</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other costs</source>
        <translation>
            <numerusform>%n other cost</numerusform>
            <numerusform>%n other costs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n recurring costs</source>
        <translation>
            <numerusform>%n recurring cost</numerusform>
            <numerusform>%n recurring costs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n reminders</source>
        <translation>
            <numerusform>%n reminder</numerusform>
            <numerusform>%n reminders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n records cannot be read</source>
        <translation>
            <numerusform>%n record cannot be read</numerusform>
            <numerusform>%n records cannot be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n refuels of CNG are in kilograms: they are kept in the category &quot;%1&quot;, each with its kilograms as the fuel figure</source>
        <translation>
            <numerusform>%n refuel of CNG is in kilograms: it is kept in the category &quot;%1&quot;, with its kilograms as the fuel figure</numerusform>
            <numerusform>%n refuels of CNG are in kilograms: they are kept in the category &quot;%1&quot;, each with its kilograms as the fuel figure</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fuelings of gas (kilograms) or electricity (kWh) are kept in a category of their own, each with its amount as the fuel figure</source>
        <translation>
            <numerusform>%n fueling of gas (kilograms) or electricity (kWh) is kept in a category of its own, with its amount as the fuel figure</numerusform>
            <numerusform>%n fuelings of gas (kilograms) or electricity (kWh) are kept in a category of their own, each with its amount as the fuel figure</numerusform>
        </translation>
    </message>
</context>
</TS>
