" Vim syntax file
" Language:   Tarvel BASIC (.tvs)
" Install:    copy editors/vim/syntax/tvs.vim to ~/.vim/syntax/ and
"             editors/vim/ftdetect/tvs.vim to ~/.vim/ftdetect/
"
" The word lists below are checked against the interpreter's own tables
" (its reserved words and its built-in function catalogue) by the test
" suite; keep one "syn keyword" group per list.

if exists("b:current_syntax")
  finish
endif

" Keywords, built-ins and variables may end in $; letter case is ignored.
syn iskeyword @,48-57,_,$
syn case ignore

" Reserved words: statements and their parts
syn keyword tvsKeyword alert append as at beep bell binary break byref byval
syn keyword tvsKeyword call case clear close cls color colour continue cycle
syn keyword tvsKeyword data dclear ddel dec delete dict dim dkeys do dset else
syn keyword tvsKeyword elseif end endfunction endif endsel endselect endsub
syn keyword tvsKeyword endtype erase exit for function gosub goto if import
syn keyword tvsKeyword inc input insert inverse is keyremove kill let line
syn keyword tvsKeyword local locate loop mat name next nop normal open output
syn keyword tvsKeyword pause playsound pop preserve print push random read
syn keyword tvsKeyword redim restore return reverse seek select sleep sort
syn keyword tvsKeyword sound split step stop sub swap system then to type
syn keyword tvsKeyword until wait wend while

" Reserved words: named constants and word operators
syn keyword tvsConstant epsilon euler false inf nan null pi tau true
syn keyword tvsOperator and div mod not or xor

" Built-in functions
syn keyword tvsFunction abs acos asc asin atan atan2 atn avg base$ bin bin$
syn keyword tvsFunction cabs cacos carg casin catan ccos ccosh ceil cexp chr$
syn keyword tvsFunction clog clog10 cnum complex conj cos cosh csin csinh
syn keyword tvsFunction csqrt ctan ctanh date$ den dget dget$ dhas dlen empty
syn keyword tvsFunction eof exp fileexists find fix floor format$ frac
syn keyword tvsFunction freefile hex hex$ iif imag inkey inkey$ instr instrrev
syn keyword tvsFunction int isinf isnan join$ keyexists lbound lcase$ left$
syn keyword tvsFunction len ln loc lof log log10 ltrim$ max mid$ min mxadd
syn keyword tvsFunction mxcol mxcols mxcolumns mxcopy mxcross mxdet mxdiag
syn keyword tvsFunction mxdim mxdivel mxdot mxequal mxhadamard mxid mxinv
syn keyword tvsFunction mxiprod mxisum mxlu mxmax mxmean mxmin mxnorm mxones
syn keyword tvsFunction mxorder mxpowel mxprod mxqr mxrank mxrnd mxrow mxrows
syn keyword tvsFunction mxscale mxsolve mxsub mxtrace mxtrans num oct oct$
syn keyword tvsFunction rabs rat real rect remainder replace$ right$ rinstr
syn keyword tvsFunction rinv rnd round rtrim$ seek sgn sin sinh slice$ space$
syn keyword tvsFunction spc$ sqr sqrt str$ string$ sum tan tanh tell time$
syn keyword tvsFunction timer token$ trim$ ubound ucase$ val word$

" Numbers: 42, 3.5, 1e-3, &HFF, and the suffixes r (exact fraction, as in
" 3/4r) and i (imaginary, as in 2.5i)
syn match tvsNumber "\<\d\+\(\.\d*\)\=\([eE][-+]\=\d\+\)\=\(/\d\+\)\=[rRiI]\=\>"
syn match tvsNumber "\.\d\+\([eE][-+]\=\d\+\)\=[rRiI]\=\>"

" Strings: "" is a quote inside a string; backslash escapes such as \n
syn match tvsEscape contained "\\."
syn region tvsString start=+"+ skip=+""+ end=+"+ contains=tvsEscape

" Comments: ' and REM to the end of the line, /' ... '/ across lines
syn keyword tvsTodo contained TODO FIXME XXX NOTE
syn match tvsComment "'.*$" contains=tvsTodo
syn match tvsComment "\<rem\>.*$" contains=tvsTodo
syn region tvsComment start="/'" end="'/" contains=tvsTodo

" Labels: a word followed by a colon at the start of a line
syn match tvsLabel "^\s*\h\w*:"

hi def link tvsKeyword   Statement
hi def link tvsConstant  Constant
hi def link tvsOperator  Operator
hi def link tvsFunction  Function
hi def link tvsNumber    Number
hi def link tvsString    String
hi def link tvsEscape    SpecialChar
hi def link tvsComment   Comment
hi def link tvsTodo      Todo
hi def link tvsLabel     Label

let b:current_syntax = "tvs"
