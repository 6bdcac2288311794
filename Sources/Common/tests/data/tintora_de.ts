<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TestStartUp</name>
    <message>
        <source>Loading user interface...</source>
        <translation>Benutzeroberfläche wird geladen...</translation>
    </message>
</context>
</TS>
