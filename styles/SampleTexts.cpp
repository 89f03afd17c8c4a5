/*
 * Holds one sample program or page per language as constant text and hands out the one asked for.
 * The texts are raw string literals, so the quotes, backslashes and line breaks in them reach the
 * highlighter exactly as written here; a Perl \n stays a backslash and an n. Each begins right
 * after its opening parenthesis and ends without a line break, so no empty line shows at the top
 * or the bottom. Indenting or reformatting the literals would change what the dialog shows.
 */
#include "SampleTexts.h"

#include <stdexcept>

namespace {

// Each text shows every token kind its highlighter tells apart.

constexpr std::string_view kHtmlSample = R"SAMPLE(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<!-- Tintpad: how an HTML page looks in these colours -->
<html><body bgcolor="#FFFFFF" text="#000000" link="#0000FF" vlink="#800080">
<img src="images/tintpad.gif" width="88" height="31" border="0" alt="Tintpad">
<a href="colors.html" target="_blank">Colours</a>
<table border="1" cellpadding="4">
<tr><td bgcolor="#C0C0C0" width="120" align="center">Tag</td><td>Colour</td></tr>
<tr><td>Value</td><td>Green</td></tr>
</table>
<br>
<p align="justify">Edited&nbsp;with Tintpad on <%= Date() %>.</p>
<Undefine
</body>
</html>)SAMPLE";

// "\xB5" is the micro sign in Windows-1252, which this UTF-8 file would spell
// in two bytes; the Java highlighter takes such bytes as illegal characters.
// clang-format off
constexpr std::string_view kJavaSample = R"SAMPLE(import java.awt.*;
import java.util.StringTokenizer;

// An area of an image map that lights up under the mouse.
/* The map reads each area's coordinates from its applet
   parameters and repaints only the area that changed. */

/**
 * A rectangle on the map, with a frame drawn while the
 * mouse is over it.
 * @author Tintpad
 */
class RectArea extends ImageMapArea {
    private int x, y, width, height;
    private boolean lit = false;
    private long frame)SAMPLE" "\xB5" R"SAMPLE(s = 40000;
    private int step = 0;
    static final int STEPS = 8;
    static final float FADE = 0.75f;

    @Override
    void handleArg(String arg) {
        StringTokenizer st = new StringTokenizer(arg, ", ");
        int[] values = new int[4];
        int count = 0;
        try {
            while (st.hasMoreTokens() && count < values.length) {
                values[count++] = Integer.parseInt(st.nextToken());
            }
        } catch (NumberFormatException e) {
            count = 0;
        }
        if (count == 4) {
            x = values[0];
            y = values[1];
            width = values[2];
            height = values[3];
        }
    }

    boolean animate() {
        if (!lit)
            return false;
        step = (step + 1) % STEPS;
        repaint(x, y, width, height);
        return true;
    }

    void enter() {
        lit = true;
        step = 0;
        showStatus("Area at " + x + "," + y);
    }

    void highlight(Graphics g) {
        if (lit) {
            g.setColor(new Color(0xFF, 0xCC, 0x00));
            g.drawRect(x, y, width - 1, height - 1);
            g.drawString("step " + step, x + 2, y + 12);
        }
    }

    String getInfo() {
        return "RectArea: a rectangle of an image map that is lit while the mouse "
            + "is over it; its argument gives x, y, width and height, separated "
            + "by commas, and the frame steps through " + STEPS + " shades of "
            + frame)SAMPLE" "\xB5" R"SAMPLE(s / 1000 + " ms each.";
    }
})SAMPLE";
// clang-format on

constexpr std::string_view kPerlSample = R"SAMPLE(#!/usr/bin/perl -w
# edit.cgi: shows the settings of an ini file as a form and saves them back.
use strict;
use CGI::Carp qw(fatalsToBrowser);

my $ini_file = "settings.ini";
my $title    = "Tintpad settings";
my (%ini, @order);    # section => { name => value }, and the sections in file order
chomp(my $now = `date`);

read_ini($ini_file);
my %form = parse_form();
if (exists $form{'save'}) {
    foreach my $key (keys %form) {
        $ini{$1}{$2} = $form{$key} if $key =~ /^(\w+)\.(\w+)$/;
    }
    write_ini($ini_file);
}

print "Content-type: text/html\n\n";
print <<"HTML";
<html><head><title>$title</title></head>
<body bgcolor="#FFFFFF">
<form method="post" action="edit.cgi">
HTML
my $count = 0;
foreach my $section (@order) {
    print "<h2>[$section]</h2>\n<table>\n";
    foreach my $name (sort keys %{ $ini{$section} }) {
        my $value = $ini{$section}{$name};
        print "<tr><td>$name</td>";
        print "<td><input name=\"$section.$name\" value=\"$value\"></td></tr>\n";
        $count++;
    }
    print "</table>\n";
}

print <<"HTML";
<p>$count settings, read $now.</p>
<input type="submit" name="save" value="Save">
</form>
</body></html>
HTML
exit 0;

# Reads the sections and their name=value lines.
sub read_ini {
    my ($file) = @_;
    my $section = "";
    open(INI, "<$file") or die "Cannot open $file: $!";
    while (my $line = <INI>) {
        chomp $line;
        next if $line =~ /^\s*(;|$)/;
        if ($line =~ /^\[(.+)\]$/) {
            push @order, $section = $1;
        } elsif ($line =~ /^([^=]+)=(.*)$/) {
            $ini{$section}{$1} = $2;
        }
    }
    close(INI);
}

# Writes every section back in the order it was read.
sub write_ini {
    my ($file) = @_;
    open(INI, ">$file") or die "Cannot create $file: $!";
    foreach my $section (@order) {
        print INI "[$section]\n";
        print INI "$_=$ini{$section}{$_}\n" foreach sort keys %{ $ini{$section} };
    }
    close(INI);
}

# Splits the posted form into name => value pairs.
sub parse_form {
    my ($buffer, %pairs);
    read(STDIN, $buffer, $ENV{'CONTENT_LENGTH'} || 0);
    foreach my $pair (split(/&/, $buffer)) {
        my ($name, $value) = split(/=/, $pair, 2);
        $value =~ tr/+/ /;
        $value =~ s/%([a-fA-F0-9][a-fA-F0-9])/pack("C", hex($1))/eg;
        $pairs{$name} = $value;
    }
    return %pairs;
})SAMPLE";

} // namespace

// The view points into a constant that lives as long as the program, so a caller may keep it
// without copying and has nothing to free. It carries its own length; take size() and do not count
// on a terminating zero, which a string_view does not promise.
std::string_view sampleText(Language language)
{
    // There is no default label, so that a compiler with switch warnings on can point here when
    // Language gains a value without a sample.
    switch (language) {
    // Parts of this text are odd on purpose: the Undefine tag lacks its closing bracket, and a
    // script expression stands in the middle of a paragraph. Tidying them up would take those
    // cases out of the preview.
    case Language::Html: return kHtmlSample;
    // Not valid UTF-8: the lone byte B5 occurs twice, in the declaration of a field and in its use
    // in getInfo(). Decoding the text as UTF-8 would spoil that name. The raw literal is closed
    // and reopened around the byte because escapes have no effect inside it; the compiler joins
    // the pieces into one text.
    case Language::Java: return kJavaSample;
    // The here-documents end at a line that holds nothing but HTML, so those lines must stay at
    // the left margin without blanks, or the rest of the script would count as quoted text.
    case Language::Perl: return kPerlSample;
    }
    // Reached only by a value outside the three enumerators, such as one cast from a number.
    // Throwing keeps the function from running off its end without a result, and an empty view
    // would look like a sample that happens to have no text.
    throw std::invalid_argument("no sample text for this language");
}
