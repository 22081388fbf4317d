// Tarvel's syntax colouring in the editor, from the same grammar the VS Code
// extension uses (editors/vscode/syntaxes/tvs.tmLanguage.json), so that the
// words coloured stay the language's words.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import grammar from '../../../editors/vscode/syntaxes/tvs.tmLanguage.json';

// The grammar's scope names as the editor's token names.
const tokenOf = {
  'comment.block.tvs': 'blockComment',
  'comment.line.apostrophe.tvs': 'lineComment',
  'comment.line.rem.tvs': 'lineComment',
  'string.quoted.double.tvs': 'string',
  'entity.name.label.tvs': 'labelName',
  'constant.numeric.tvs': 'number',
  'keyword.control.tvs': 'keyword',
  'constant.language.tvs': 'atom',
  'keyword.operator.word.tvs': 'operatorKeyword',
  'support.function.builtin.tvs': 'builtin',
  'keyword.operator.tvs': 'operator',
};

// A grammar pattern as a regular expression that matches at a position of
// the whole line (its look-behinds see what comes before).
function sticky(source) {
  const caseless = source.startsWith('(?i)');
  return new RegExp(caseless ? source.slice(4) : source, caseless ? 'iy' : 'y');
}

// The single-line patterns in the grammar's order; block comments and
// strings, which have a begin and an end, are read by the tokenizer.
const rules = [];
function collect(pattern) {
  if (pattern.include) {
    collect(grammar.repository[pattern.include.slice(1)]);
  } else if (pattern.patterns && !pattern.begin) {
    pattern.patterns.forEach(collect);
  } else if (pattern.match) {
    const rule = { regex: sticky(pattern.match), token: tokenOf[pattern.name] || null };
    if (pattern.name === 'entity.name.label.tvs') rule.lineStart = true;
    rules.push(rule);
  }
}
grammar.patterns.forEach(collect);
const blockComment = grammar.repository.comments.patterns.find((p) => p.begin);

function matchAt(stream, regex) {
  regex.lastIndex = stream.pos;
  const m = regex.exec(stream.string);
  if (!m || m[0].length === 0) return false;
  stream.pos += m[0].length;
  return true;
}

export const tarvelLanguage = StreamLanguage.define({
  name: 'tarvel',
  startState: () => ({ inComment: false }),
  copyState: (s) => ({ inComment: s.inComment }),
  token(stream, state) {
    if (state.inComment || stream.match(blockComment.begin)) {
      state.inComment = true;
      const end = stream.string.indexOf(blockComment.end, stream.pos);
      if (end < 0) {
        stream.skipToEnd();
      } else {
        stream.pos = end + blockComment.end.length;
        state.inComment = false;
      }
      return 'blockComment';
    }
    if (stream.eatSpace()) return null;
    if (stream.peek() === '"') {
      stream.next();
      for (;;) {
        const c = stream.next();
        if (c === undefined) break;
        if (c === '"') {
          if (stream.peek() === '"') { stream.next(); continue; }
          break;
        }
        if (c === '\\') stream.next();
      }
      return 'string';
    }
    for (const rule of rules) {
      if (rule.lineStart && stream.string.slice(0, stream.pos).trim() !== '') continue;
      if (matchAt(stream, rule.regex)) return rule.token;
    }
    // A name (with its $ or % sign) or any other character.
    if (!matchAt(stream, /[A-Za-z_][A-Za-z0-9_]*[$%!#]?/y)) stream.next();
    return null;
  },
  languageData: { commentTokens: { line: "'" } },
});

// The console's own colours for the words.
export const tarvelHighlight = syntaxHighlighting(HighlightStyle.define([
  { tag: tags.keyword, color: '#55ffff', fontWeight: 'bold' },
  { tag: tags.operatorKeyword, color: '#55ffff' },
  { tag: tags.standard(tags.variableName), color: '#ff55ff' },
  { tag: tags.atom, color: '#ff5555' },
  { tag: tags.number, color: '#ffff55' },
  { tag: tags.string, color: '#55ff55' },
  { tag: [tags.lineComment, tags.blockComment], color: '#888888', fontStyle: 'italic' },
  { tag: tags.labelName, color: '#5555ff', fontWeight: 'bold' },
  { tag: tags.operator, color: '#cccccc' },
]));
