<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>kavro::BancoDados</name>
    <message>
        <source>Falha de comunicação com o banco de dados.</source>
        <translation>Communication failure with the database.</translation>
    </message>
    <message>
        <source>Posição inexistente no resultado (linha %1, coluna %2).</source>
        <translation>No such position in the result (row %1, column %2).</translation>
    </message>
    <message>
        <source>Campo %1 não encontrado.</source>
        <translation>Field %1 not found.</translation>
    </message>
    <message>
        <source>Sem memória para conectar ao banco de dados.</source>
        <translation>Out of memory connecting to the database.</translation>
    </message>
    <message>
        <source>Conexão do banco de dados não informada.</source>
        <translation>No database connection given.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados fechada.</source>
        <translation>Database connection closed.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida: o banco de dados não respondeu em %1 s.</source>
        <translation>Database connection lost: the database did not answer within %1 s.</translation>
    </message>
    <message>
        <source>Parâmetro :%1 sem valor.</source>
        <translation>Parameter :%1 has no value.</translation>
    </message>
    <message>
        <source>Já existe uma transação aberta.</source>
        <translation>A transaction is already open.</translation>
    </message>
    <message>
        <source>O banco de dados não respondeu em %1 s.</source>
        <translation>The database did not answer within %1 s.</translation>
    </message>
    <message>
        <source>nesta ordem de produção</source>
        <translation>on this production order</translation>
    </message>
    <message>
        <source>nesta tabela de produção</source>
        <translation>on this production table</translation>
    </message>
    <message>
        <source>nesta caixa</source>
        <translation>on this box</translation>
    </message>
    <message>
        <source>nos mesmos registros</source>
        <translation>on the same records</translation>
    </message>
    <message>
        <source>Outra estação está gravando %1: a operação foi cancelada sem esperar; nada foi gravado. Tente novamente.</source>
        <translation>Another station is recording %1: the operation was cancelled without waiting; nothing was recorded. Try again.</translation>
    </message>
    <message>
        <source>Outra estação está gravando %1: a operação esperou %2 s e foi cancelada; nada foi gravado. Tente novamente.</source>
        <translation>Another station is recording %1: the operation waited %2 s and was cancelled; nothing was recorded. Try again.</translation>
    </message>
    <message>
        <source>O banco de dados não respondeu em %1 s: a operação foi cancelada; nada foi gravado.</source>
        <translation>The database did not answer within %1 s: the operation was cancelled; nothing was recorded.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida.</source>
        <translation>Database connection lost.</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo de configuração %1.</source>
        <translation>Could not read the settings file %1.</translation>
    </message>
    <message>
        <source>O arquivo de configuração %1 pode ser lido por outros usuários; deixe-o legível só pelo dono (chmod 600).</source>
        <translation>The settings file %1 can be read by other users; make it readable by its owner only (chmod 600).</translation>
    </message>
    <message>
        <source>A conexão Data_Base não existe.</source>
        <translation>Connection Data_Base does not exist.</translation>
    </message>
    <message>
        <source>Não foi possível reconectar ao banco de dados: %1</source>
        <translation>Could not reconnect to the database: %1</translation>
    </message>
    <message>
        <source>Não foi possível reconectar ao banco de dados.</source>
        <translation>Could not reconnect to the database.</translation>
    </message>
    <message>
        <source>A conexão %1 não existe.</source>
        <translation>Connection %1 does not exist.</translation>
    </message>
    <message>
        <source>Consulta fechada: campo %1 indisponível.</source>
        <translation>Query closed: field %1 unavailable.</translation>
    </message>
    <message>
        <source>A senha do papel KAVRO_USER não está configurada nesta instalação.</source>
        <translation>The password of the KAVRO_USER role is not set in this installation.</translation>
    </message>
    <message>
        <source>Nome inválido em instrução: %1</source>
        <translation>Invalid name in statement: %1</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>Invalid data type!</translation>
    </message>
</context>
<context>
    <name>kavro::ControleParada</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe Ordem de Produção Ativa.</source>
        <translation>ATTENTION! There is no Active Production Order.</translation>
    </message>
    <message>
        <source>Erro na inserção da Parada!</source>
        <translation>Error inserting the Stop!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É obrigatório informar o motivo da parada!</source>
        <translation>ATTENTION! The stop reason is required!</translation>
    </message>
    <message>
        <source>Erro ao gravar o motivo da parada!</source>
        <translation>Error recording the stop reason!</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Confirma o Logoff da Aplicação?</source>
        <translation>Log off the Application?</translation>
    </message>
</context>
<context>
    <name>kavro::Dispositivos</name>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the Generic Weighing Routine. Error:</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>The configured Communication Port &quot;%1&quot; does not exist or is unavailable.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;%1:%2</source>
        <translation>Could not open the communication port &quot;%1:%2</translation>
    </message>
    <message>
        <source>Endereço ou porta não informados.</source>
        <translation>Address or port not given.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;%1</source>
        <translation>Could not open the communication port &quot;%1</translation>
    </message>
    <message>
        <source>Leitor Serial parametrizado &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>The configured Serial Reader &quot;%1&quot; does not exist or is unavailable.</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>Attention! Scale not found! Check that the Scale is switched on and connected to the Workstation!!</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.</source>
        <translation>ATTENTION! No scales are configured. Please check.</translation>
    </message>
    <message>
        <source>Dispositivo desconhecido.</source>
        <translation>Unknown device.</translation>
    </message>
    <message>
        <source>Entre em contato com o suporte técnico!</source>
        <translation>Please contact technical support!</translation>
    </message>
</context>
<context>
    <name>kavro::Etiquetas</name>
    <message>
        <source>Etiqueta não impressa (%1porta %2): %3</source>
        <translation>Label not printed (%1port %2): %3</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta.</source>
        <translation>Error Printing the Label.</translation>
    </message>
    <message>
        <source>A conexão %1 não existe.</source>
        <translation>Connection %1 does not exist.</translation>
    </message>
    <message>
        <source>Etiqueta da caixa %1 não impressa.</source>
        <translation>Label of box %1 not printed.</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>Check that the given Layout(%1) exists!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>The given Layout(%1) is inactive! Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Label not printed, weigh again.Layout (%1) ! Parameters: %2Total parameters: %3</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1</source>
        <translation>Could not create the print file %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo de impressão %1</source>
        <translation>Could not write the print file %1</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !
%1 - %2!

</source>
        <translation>Error Printing the Label. Check the Print Layout !
%1 - %2!

</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou já expedida!
Caso a etiqueta for expedida, utilize a reimpressão.</source>
        <translation>Label Number does not exist or was already shipped!
If the label was shipped, use the reprint.</translation>
    </message>
    <message>
        <source>Motivo Impressão 2ª Via não Localizado!</source>
        <translation>2nd Copy Printing Reason not Found!</translation>
    </message>
    <message>
        <source>É obrigatório informar o motivo da 2ª Via da Etiqueta!</source>
        <translation>The reason for the Label&apos;s 2nd Copy is required!</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>No printing port was selected!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>At least one package with a file must be selected!</translation>
    </message>
    <message>
        <source>Falhou</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>At least one file must be selected!</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>Invalid port! (%1)</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FAILED: %1. File %2</translation>
    </message>
    <message>
        <source>arquivo %1</source>
        <translation>file %1</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>SUCCESS: File %1 OK!</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>Sent successfully!</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FAILED: Access Denied. File %1</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>Upload finished with failures, check and try again!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>Upload finished!</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problems opening the connection to printer port %1 !</translation>
    </message>
    <message>
        <source>Parâmetro &apos;%1&apos; não encontrado no SQL do layout.</source>
        <translation>Parameter &apos;%1&apos; not found in the layout SQL.</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!</source>
        <translation>The Label Layout must be set in the Slaughter Destination register!!!</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>Layout (%1) is inactive! Please check! </translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!</source>
        <translation>The Label Layout must be set in the Production Line register!!!</translation>
    </message>
    <message>
        <source>pesagem %1</source>
        <translation>weighing %1</translation>
    </message>
    <message>
        <source>caixa %1</source>
        <translation>box %1</translation>
    </message>
    <message>
        <source>Etiqueta da %1 não impressa: %2</source>
        <translation>Label of %1 not printed: %2</translation>
    </message>
    <message>
        <source>A pesagem está gravada.</source>
        <translation>The weighing is recorded.</translation>
    </message>
    <message>
        <source>Imprimir novamente?</source>
        <translation>Print again?</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1</source>
        <translation>Could not write %1</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>Problems opening printer port %1 !</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Problems sending data to the printer !</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Problems closing the connection to the printer !</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Label Layout (%1) not found. Please check.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The SQL Command field of Label Layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <translation>The ZPL Code %1 field of Label Layout (%2) is empty. Please check.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parameter (%1) given in the SQL of Label Layout (%2) is not provided by the Printing Routine</translation>
    </message>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Attention Problems with parameter %1 with value %2 and data type %3</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems accessing the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems reading the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Campo &apos;%1&apos; não encontrado na consulta do layout.</source>
        <translation>Field &apos;%1&apos; not found in the layout query.</translation>
    </message>
    <message>
        <source>destino</source>
        <comment>which of a weighing&apos;s labels</comment>
        <translation>destination</translation>
    </message>
    <message>
        <source>linha</source>
        <comment>which of a weighing&apos;s labels</comment>
        <translation>line</translation>
    </message>
</context>
<context>
    <name>kavro::ExigenciasDestino</name>
    <message>
        <source>A etiqueta lida não foi gerada pela pesagem de Quarteio!
Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !
Esta etiqueta não pode ser lida nesta O.P.!</source>
        <translation>The label read was not made by a Quartering weighing!
The data needed to check the requirements of the destination given in the Sales Order Items of this Production Order cannot be obtained !
This label cannot be read on this Production Order!</translation>
    </message>
    <message>
        <source>Operação não permitida!
Esta carcaça pertence a um lote desclassificado para o Mercado de Destino %1!</source>
        <translation>Operation not allowed!
This carcass belongs to a lot disqualified for Destination Market %1!</translation>
    </message>
    <message>
        <source>Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.
Acesse o cadastro de &quot;Destino Abate&quot; e informe as procedências permitidas!!!</source>
        <translation>The origins of the Destination Market given in the Items of this Production Order are not set up.
Open the &quot;Slaughter Destination&quot; register and give the allowed origins!!!</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;%1&quot; - %2 da O.V. não permite carcaças habilitada para &quot;%3&quot; - %4</source>
        <translation>Destination Market &quot;%1&quot; - %2 of the Sales Order does not allow carcasses cleared for &quot;%3&quot; - %4</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;%1&quot; da O.V. não permite a Classificação Chile &quot;%2&quot;</source>
        <translation>Destination Market &quot;%1&quot; of the Sales Order does not allow Chile Grade &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba &quot;Lote Matéria-Prima&quot;.</source>
        <translation>Operation not Allowed! The Slaughter Date of the Production Order must be given on the &quot;Raw Material Lot&quot; Tab.</translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que essas datas sejam iguais!</source>
        <translation>And the destination given on the Sales Order requires these dates to be equal!</translation>
    </message>
    <message>
        <source>E o destino M.I. exige que essas datas sejam iguais!</source>
        <translation>And the domestic market destination requires these dates to be equal!</translation>
    </message>
    <message>
        <source>A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). </source>
        <translation>The slaughter date of the production order (%1) is not the carcass slaughter date (%2). </translation>
    </message>
    <message>
        <source>PH não informado para esta Carcaça!
Data Abate: %1
Sequência: %2</source>
        <translation>No PH given for this Carcass!
Slaughter Date: %1
Sequence: %2</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada por PH!
PH Carcaça = %1
PH Mercado Destino = %2 a %3</source>
        <translation>This carcass is not graded by PH!
Carcass PH = %1
Destination Market PH = %2 to %3</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; - Exportável na Digitação de PH. 
E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>This carcass is not graded &quot;EX&quot; - Exportable in the PH Entry. 
And the destination given on the Sales Order requires the PH to be checked.!!</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; ou &quot;NR&quot; - Exportável ou Não Exportável na Digitação de PH. 
E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>This carcass is not graded &quot;EX&quot; or &quot;NR&quot; - Exportable or Not Exportable in the PH Entry. 
And the destination given on the Sales Order requires the PH to be checked.!!</translation>
    </message>
    <message>
        <source>A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!</source>
        <translation>The Carcass belongs to a Chamber that is NOT marked as Matured in the PH Entry!!</translation>
    </message>
    <message>
        <source>A quantidade de tempo de maturação - %1 hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (%2) - %3 hora(s) -. 
E o destino informado na Ordem de Venda exige que seja maior ou igual.!!</source>
        <translation>The maturing time - %1 hour(s) -  is longer than the interval between closing and opening the chamber (%2) - %3 hour(s) -. 
And the destination given on the Sales Order requires it to be longer or equal.!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino %1
Motivo(s) :%2</source>
        <translation>Operation not Allowed! The Carcass was Disqualified for Destination Market %1
Reason(s) :%2</translation>
    </message>
    <message>
        <source>Esta carcaça possui uma cronologia(%1 - %2) não válida para o Destino da Ordem de Venda que prevê Cronologia de &quot;%3 à %4&quot;. 
O destino informado na Ordem de Venda exige que a Cronologia seja válida!!</source>
        <translation>This carcass has a dentition age(%1 - %2) not valid for the Sales Order Destination, which expects &quot;%3 to %4&quot;. 
The destination given on the Sales Order requires a valid dentition age!!</translation>
    </message>
</context>
<context>
    <name>kavro::Formularios</name>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Data changed. Save the record?</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Campo %1 não encontrado.</source>
        <translation>Field %1 not found.</translation>
    </message>
    <message>
        <source>Nenhum registro selecionado.</source>
        <translation>No record selected.</translation>
    </message>
    <message>
        <source>Tabela %1 fechada.</source>
        <translation>Table %1 closed.</translation>
    </message>
    <message>
        <source>A tabela %1 não está em edição.</source>
        <translation>Table %1 is not being edited.</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>Password and user do not match !</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>A instrução da pesquisa perdeu a marca da cláusula WHERE.</source>
        <translation>The search statement lost its WHERE clause mark.</translation>
    </message>
    <message>
        <source>A instrução da pesquisa perdeu a marca da cláusula ORDER BY.</source>
        <translation>The search statement lost its ORDER BY clause mark.</translation>
    </message>
    <message>
        <source>A pesquisa não está aberta.</source>
        <translation>The search is not open.</translation>
    </message>
    <message>
        <source>O parâmetro :%1 é reservado à palavra da pesquisa.</source>
        <translation>Parameter :%1 is reserved for the search word.</translation>
    </message>
    <message>
        <source>Escolha a coluna da pesquisa.</source>
        <translation>Choose the search column.</translation>
    </message>
</context>
<context>
    <name>kavro::LeituraEtiqueta</name>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! </source>
        <translation>The Entry Mode must be Reader to read a Hook Rail Label! </translation>
    </message>
    <message>
        <source>A Etiqueta de Gancheira não Encontrada no Sistema! </source>
        <translation>Hook Rail Label not Found in the System! </translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos Agrupados por Lote! </source>
        <translation>The Entry Mode must be Reader and Scale to read Products Grouped by Lot! </translation>
    </message>
    <message>
        <source>Pallet não Encontrado!</source>
        <translation>Pallet not Found!</translation>
    </message>
    <message>
        <source>Etiqueta inválida!</source>
        <translation>Invalid label!</translation>
    </message>
    <message>
        <source>Código de Barras Inválido!
CodBar deve ter 16 posições!</source>
        <translation>Invalid Barcode!
The barcode must have 16 characters!</translation>
    </message>
    <message>
        <source>Código de Barras com Origem (%1) Inválida!</source>
        <translation>Barcode with Invalid Origin (%1)!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (%1) Inválida!</source>
        <translation>Barcode with Invalid Side (%1)!</translation>
    </message>
    <message>
        <source>Registro Abate(%1) Inválido!</source>
        <translation>Invalid Slaughter Record(%1)!</translation>
    </message>
    <message>
        <source>Operação não permitida!
Para ler etiqueta da Rastreabilidade é necessário informar a forma entrada &quot;Leitor e Balança&quot;!</source>
        <translation>Operation not allowed!
To read a Traceability label the entry mode must be &quot;Reader and Scale&quot;!</translation>
    </message>
    <message>
        <source>Etiqueta já Lida!</source>
        <translation>Label already Read!</translation>
    </message>
    <message>
        <source>Registro Abate (%1) não encontrado!</source>
        <translation>Slaughter Record (%1) not found!</translation>
    </message>
    <message>
        <source>Não foi encontrada a pesagem da carcaça para esta etiqueta lida!</source>
        <translation>No carcass weighing was found for this label!</translation>
    </message>
    <message>
        <source>Operação não permitida!
Esta etiqueta pertence ao abate de &quot;%1&quot;, diferente da data de abate informada no lote &quot;%2&quot;!</source>
        <translation>Operation not allowed!
This label belongs to the slaughter of &quot;%1&quot;, not the slaughter date given in the lot &quot;%2&quot;!</translation>
    </message>
    <message>
        <source>Já foram lidas todas as %1 etiquetas informadas na Gancheira!
Pese o Produto ou aumente a quantidade de Peças da Gancheira.</source>
        <translation>All %1 labels given for the Hook Rail have already been read!
Weigh the Product or raise the number of Pieces on the Hook Rail.</translation>
    </message>
    <message>
        <source>Operação não permitida!
Não foi gerado Quarteio para esta Etiqueta!</source>
        <translation>Operation not allowed!
No Quartering was made for this Label!</translation>
    </message>
    <message>
        <source>A Etiqueta já foi lida!</source>
        <translation>The Label has already been read!</translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>Cannot open the Weighing! Raw Material Lot already closed! </translation>
    </message>
    <message>
        <source>A leitura de etiquetas de Pallet ainda não está disponível nesta estação! Leia as etiquetas das caixas do pallet.</source>
        <translation>Reading Pallet labels is not yet available at this station! Read the labels of the pallet&apos;s boxes.</translation>
    </message>
    <message>
        <source>A leitura de Produtos Agrupados por Lote ainda não está disponível nesta estação! Leia as etiquetas das caixas.</source>
        <translation>Reading Products Grouped by Lot is not yet available at this station! Read the labels of the boxes.</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problems confirming the process. Process cancelled!</translation>
    </message>
    <message>
        <source>Nenhuma pesagem foi gravada.</source>
        <translation>No weighing was recorded.</translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! </source>
        <translation>The Entry Mode must be Reader to read a Pallet! </translation>
    </message>
    <message>
        <source>Não foi encontrado o Pallet %1, verifique se o mesmo foi desmontado!</source>
        <translation>Pallet %1 was not found, check whether it was dismantled!</translation>
    </message>
    <message>
        <source>É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de Pallet! </source>
        <translation>Ignore Weighing must be set on the Raw Material of the Production Order to read a Pallet! </translation>
    </message>
    <message>
        <source>O(s) Produto(s) %1 não pertence à Família %2</source>
        <translation>Product(s) %1 do not belong to Family %2</translation>
    </message>
    <message>
        <source>Pallet %1: %2 caixa(s) gravada(s).</source>
        <translation>Pallet %1: %2 box(es) recorded.</translation>
    </message>
    <message>
        <source>Pallet %1 não foi gravado. </source>
        <translation>Pallet %1 was not recorded. </translation>
    </message>
    <message>
        <source>.:: Erro ::.</source>
        <translation>.:: Error ::.</translation>
    </message>
    <message>
        <source>A pesagem do Pallet não foi gravada. </source>
        <translation>The Pallet weighing was not recorded. </translation>
    </message>
    <message>
        <source>Não Existe(m) mais Etiqueta(s) para ser(em) lida(s) nesta O.P. Por favor verifique!</source>
        <translation>There are no more Labels to read on this Production Order. Please check!</translation>
    </message>
    <message>
        <source>O Peso deve ser maior que zero!</source>
        <translation>The Weight must be greater than zero!</translation>
    </message>
    <message>
        <source>O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!</source>
        <translation>The Weight of the given Label is less than the weight given in the weighing!</translation>
    </message>
    <message>
        <source>Falha na geração da nova pesagem!</source>
        <translation>Failed to create the new weighing!</translation>
    </message>
    <message>
        <source>A pesagem do agrupamento não foi gravada. </source>
        <translation>The group weighing was not recorded. </translation>
    </message>
    <message>
        <source>Atenção! É necessário informar o produto. </source>
        <translation>Attention! The product must be given. </translation>
    </message>
    <message>
        <source>Pesquisa de Etiquetas Agrupadas por Lote</source>
        <translation>Search of Labels Grouped by Lot</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta etiqueta é de origem &quot;Devolução&quot; e a mesma encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!</source>
        <translation>Operation not allowed! This label comes from a &quot;Return&quot; that is still open! The Return must be completed before this label can be issued!</translation>
    </message>
    <message>
        <source>Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( %1 ) !</source>
        <translation>Operation not allowed! The Production Order&apos;s tracking differs from the tracking of the Label read ( %1 ) !</translation>
    </message>
    <message>
        <source>Operação não permitida! Produto com data validade vencida (%1) dentro deste Pallet! Verifique!</source>
        <translation>Operation not allowed! Product past its expiry date (%1) inside this Pallet! Check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Produto com data validade vencida (%1)! Verifique!</source>
        <translation>Operation not allowed! Product past its expiry date (%1)! Check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro deste Pallet! Verifique!</source>
        <translation>Operation not allowed! This product was blocked by the Production Block process inside this Pallet! Check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção! Verifique!</source>
        <translation>Operation not allowed! This product was blocked by the Production Block process! Check!</translation>
    </message>
    <message>
        <source>%1-%2! Pelo motivo: %3-%4</source>
        <translation>%1-%2! Reason: %3-%4</translation>
    </message>
    <message>
        <source>Operação não permitida! Existem etiquetas bloqueadas pelo Setor: %1 dentro deste Pallet! Verifique!</source>
        <translation>Operation not allowed! There are labels blocked by Department: %1 inside this Pallet! Check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esse produto foi bloqueado pelo Setor: %1! Verifique!</source>
        <translation>Operation not allowed! This product was blocked by Department: %1! Check!</translation>
    </message>
    <message>
        <source>Não é permitido gravar o SIF %1!
O lote de Matéria-Prima %2, da Ordem de Produção %3 pertence ao SIF %4!</source>
        <translation>Recording SIF %1 is not allowed!
Raw Material lot %2 of Production Order %3 belongs to SIF %4!</translation>
    </message>
    <message>
        <source>Operação não permitida.
 A Etiqueta lida pertence à Gancheira %1 !</source>
        <translation>Operation not allowed.
 The Label read belongs to Hook Rail %1 !</translation>
    </message>
    <message>
        <source>Código de Barras Inválido!</source>
        <translation>Invalid Barcode!</translation>
    </message>
    <message>
        <source>Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!</source>
        <translation>This quartering label can only be read with the Reader/Scale option!</translation>
    </message>
    <message>
        <source>Etiqueta Inexistente!</source>
        <translation>Label does not exist!</translation>
    </message>
    <message>
        <source>Etiqueta já lida na Desossa!</source>
        <translation>Label already read in Deboning!</translation>
    </message>
    <message>
        <source>Esta etiqueta possui entrada de Recepção Física (%1) e a matéria-prima Informada está com à ( %2) </source>
        <translation>This label has a Physical Receipt entry (%1) and the given raw material has ( %2) </translation>
    </message>
    <message>
        <source>Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( %1) </source>
        <translation>This label has no Physical Receipt entry and the raw material has Receipt ( %1) </translation>
    </message>
    <message>
        <source>Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!</source>
        <translation>Attention, the product weight cannot be zero or less! Check!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!</source>
        <translation>This Product is not registered as Raw Material on any Active Production Order! Check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Na OP %1 foi indicado que a Materia-Prima %2 precisa ser do tipo sobra de produção!</source>
        <translation>Operation not allowed! Production Order %1 states that Raw Material %2 must be production leftover!</translation>
    </message>
    <message>
        <source>Operação não permitida! A etiqueta lida é de sobra de produção e na OP %1 foi indicado que a Materia-Prima %2 deve ser de produção normal!</source>
        <translation>Operation not allowed! The label read is production leftover and Production Order %1 states that Raw Material %2 must be normal production!</translation>
    </message>
    <message>
        <source>Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima Configurada nos Parâmetros da Produção.</source>
        <translation>Operation not Allowed! The Label&apos;s Piece Count is greater than the Maximum set in the Production Parameters.</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>The product must be given!</translation>
    </message>
    <message>
        <source>Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!</source>
        <translation>Slaughter Date read(%1) differs from the Raw Material given on the Production Order!</translation>
    </message>
    <message>
        <source>Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!</source>
        <translation>Operation not allowed! Product not set up for production movement with Labels!</translation>
    </message>
    <message>
        <source>Etiqueta não localizada no estoque!</source>
        <translation>Label not found in stock!</translation>
    </message>
    <message>
        <source>Leitura de Etiqueta desativada na Ordem de Produção (%1) para esta Matéria-Prima!</source>
        <translation>Label Reading is switched off on Production Order (%1) for this Raw Material!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: &quot;%1&quot;.
 É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o Almoxarifado de Produção!</source>
        <translation>Operation not Allowed! The Label is in the Returns Warehouse: &quot;%1&quot;.
 Quality Control must be Finished to Transfer this Label to the Production Warehouse!</translation>
    </message>
    <message>
        <source>Etiqueta não pertence ao produto selecionado! Etiqueta do produto %1 - %2</source>
        <translation>The label does not belong to the selected product! Label of product %1 - %2</translation>
    </message>
    <message>
        <source>Etiqueta Inválida!</source>
        <translation>Invalid Label!</translation>
    </message>
    <message>
        <source>Etiqueta da Gancheira já foi desmontada em %1 pelo usuário %2! </source>
        <translation>The Hook Rail Label was already dismantled on %1 by user %2! </translation>
    </message>
    <message>
        <source>Não é possível iniciar/estornar a pesagem! 
Não existe Ordem de Produção Tendal ativa  para a empresa %1 !</source>
        <translation>Cannot start/reverse the weighing! 
There is no active Hook Line Production Order  for company %1 !</translation>
    </message>
    <message>
        <source>Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima %1</source>
        <translation>Operation not Allowed! There is more than one Active Production Order for Raw Material %1</translation>
    </message>
    <message>
        <source>O Lote (%1) Sequência ( %2 ) deste Produto não está cadastrado na Matéria-Prima da OP %3! Verifique!</source>
        <translation>Lot (%1) Sequence ( %2 ) of this Product is not registered in the Raw Material of Production Order %3! Check!</translation>
    </message>
    <message>
        <source>Não é possível fazer a Entrada dessa MP, a procedência da mesma é &quot;%1&quot; e não está permitida para esta Ordem de Produção! Procedências permitidas: (%2)!</source>
        <translation>This Raw Material cannot be entered, its origin is &quot;%1&quot; and it is not allowed for this Production Order! Allowed origins: (%2)!</translation>
    </message>
    <message>
        <source>Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.</source>
        <translation>No Origin allowed for this Production Order! Please check.</translation>
    </message>
    <message>
        <source>A Etiqueta lida não foi localizada no sistema!</source>
        <translation>The Label read was not found in the system!</translation>
    </message>
</context>
<context>
    <name>kavro::PesagemDesossaDetalhe</name>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Open</translation>
    </message>
    <message>
        <source>F2-P&amp;roduto</source>
        <translation>F2-P&amp;roduct</translation>
    </message>
    <message>
        <source>F3-&amp;Espécie</source>
        <translation>F3-&amp;Species</translation>
    </message>
    <message>
        <source>F4-&amp;Tipif.</source>
        <translation>F4-&amp;Grade</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirm</translation>
    </message>
    <message>
        <source>F6-&amp;Qual.</source>
        <translation>F6-&amp;Qual.</translation>
    </message>
    <message>
        <source>F7-Pe&amp;so</source>
        <translation>F7-&amp;Weight</translation>
    </message>
    <message>
        <source>F8-&amp;Gancheira</source>
        <translation>F8-&amp;Hook Rail</translation>
    </message>
    <message>
        <source>F9-&amp;Tara</source>
        <translation>F9-&amp;Tare</translation>
    </message>
    <message>
        <source>Alt+F10-Et&amp;iq.</source>
        <translation>Alt+F10-&amp;Labels</translation>
    </message>
    <message>
        <source>F10-&amp;Ultima</source>
        <translation>F10-&amp;Last</translation>
    </message>
    <message>
        <source>F11-&amp;Lote</source>
        <translation>F11-L&amp;ot</translation>
    </message>
    <message>
        <source>Alt+F12-Parar</source>
        <translation>Alt+F12-Stop</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - By Hand </translation>
    </message>
    <message>
        <source>&amp;Pesagem Automática</source>
        <translation>&amp;Automatic Weighing</translation>
    </message>
    <message>
        <source>Pesagem Manual</source>
        <translation>Manual Weighing</translation>
    </message>
    <message>
        <source>&amp;Leitor</source>
        <translation>&amp;Reader</translation>
    </message>
    <message>
        <source>&amp;Impressora</source>
        <translation>&amp;Printer</translation>
    </message>
    <message>
        <source>&amp;Retornar Matéria-Prima</source>
        <translation>&amp;Return Raw Material</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Load GRF</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>O.P.</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Aguardando Pesagem ...</source>
        <translation>Waiting for Weighing ...</translation>
    </message>
    <message>
        <source>Peso Confirmado!</source>
        <translation>Weight Confirmed!</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Dia</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Entry Mode</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Hook Rail</translation>
    </message>
    <message>
        <source>Tara Gancheira</source>
        <translation>Hook Rail Tare</translation>
    </message>
    <message>
        <source>Tara Carretilha</source>
        <translation>Trolley Tare</translation>
    </message>
    <message>
        <source>Balancim</source>
        <translation>Spreader</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Traceability Label</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar</source>
        <translation>F1-&amp;Close</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>Cannot open the Weighing! Raw Material Lot already closed! </translation>
    </message>
    <message>
        <source>Entrada da Desossa - Código de Barras</source>
        <translation>Deboning Entry - Barcode</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Barcode:</translation>
    </message>
    <message>
        <source>A pesagem não foi gravada.</source>
        <translation>The weighing was not recorded.</translation>
    </message>
    <message>
        <source>Conexão restabelecida: pese novamente.</source>
        <translation>Connection restored: weigh again.</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>The weighing must be opened! </translation>
    </message>
    <message>
        <source>O Produto %1 não pertence à Família %2</source>
        <translation>Product %1 does not belong to Family %2</translation>
    </message>
    <message>
        <source>Operação não Permitida! Ordem de Produção já conclúida! </source>
        <translation>Operation not Allowed! Production Order already completed! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! </source>
        <translation>Operation not Allowed! Read the label before weighing! </translation>
    </message>
    <message>
        <source>É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!</source>
        <translation>The traceability barcode must be given for the Reader/Scale entry mode!</translation>
    </message>
    <message>
        <source>É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!</source>
        <translation>The entry mode must be Reader/Scale to read a third-party label with a composite product!</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>The product must be given!</translation>
    </message>
    <message>
        <source>Informe a &quot;Forma de Entrada&quot; para continuar !</source>
        <translation>Choose the &quot;Entry Mode&quot; to continue !</translation>
    </message>
    <message>
        <source>Operação não Permitida! Quantidade de peças esgotada! </source>
        <translation>Operation not Allowed! No pieces left! </translation>
    </message>
    <message>
        <source>É necessário informar o Lote!!!</source>
        <translation>The Lot must be given!!!</translation>
    </message>
    <message>
        <source>Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!</source>
        <translation>Lot does not exist or is not allowed for the user or Cattle Species. Check the Lot Register!!!</translation>
    </message>
    <message>
        <source>Peso Inválido !!! %1 abaixo do peso mínimo %2</source>
        <translation>Invalid Weight !!! %1 below the minimum weight %2</translation>
    </message>
    <message>
        <source>Peso Inválido !!! %1 acima do peso máximo %2</source>
        <translation>Invalid Weight !!! %1 above the maximum weight %2</translation>
    </message>
    <message>
        <source>.:: Erro ::.</source>
        <translation>.:: Error ::.</translation>
    </message>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problems confirming the process. Process cancelled!</translation>
    </message>
    <message>
        <source>Etiqueta já Lida!</source>
        <translation>Label already Read!</translation>
    </message>
    <message>
        <source>Outra estação já gravou esta etiqueta nesta Ordem de Produção.</source>
        <translation>Another station has already recorded this label on this Production Order.</translation>
    </message>
    <message>
        <source>Conexão restabelecida: a pesagem não foi gravada. Pese novamente.</source>
        <translation>Connection restored: the weighing was not recorded. Weigh again.</translation>
    </message>
    <message>
        <source>Nenhuma das %1 peças foi gravada: todas foram recusadas pelas exigências do destino.</source>
        <translation>None of the %1 pieces was recorded: all were refused by the destination requirements.</translation>
    </message>
    <message>
        <source>%1 de %2 peças não foram gravadas (recusadas pelas exigências do destino). As outras %3 foram gravadas.</source>
        <translation>%1 of %2 pieces were not recorded (refused by the destination requirements). The other %3 were recorded.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida ao gravar.
Conexão restabelecida: a pesagem FOI gravada.</source>
        <translation>Database connection lost while recording.
Connection restored: the weighing WAS recorded.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida ao gravar.
Conexão restabelecida: a pesagem NÃO foi gravada. Pese novamente.</source>
        <translation>Database connection lost while recording.
Connection restored: the weighing was NOT recorded. Weigh again.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida ao gravar: não foi possível saber se a pesagem foi gravada. Confira a grade antes de pesar novamente.</source>
        <translation>Database connection lost while recording: it could not be told whether the weighing was recorded. Check the grid before weighing again.</translation>
    </message>
    <message>
        <source>Lote Informado não permitido para o usuário ou Espécie de Gado código %1. Checar Cadastro de permissões do Lote e Espécies de Gado!!!</source>
        <translation>The given Lot is not allowed for the user or Cattle Species code %1. Check the Lot and Cattle Species permissions!!!</translation>
    </message>
    <message>
        <source>Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!</source>
        <translation>The product tare cannot be less than zero! Check the packaging registered for the product, single and master packaging!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>The hook rail tare cannot be less than zero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>The trolley tare cannot be less than zero!</translation>
    </message>
    <message>
        <source>O produto %1 - %2</source>
        <translation>Product %1 - %2</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>Product %1 - %2 does not belong to the Hindquarter family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>Product %1 - %2 does not belong to the PA family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>Product %1 - %2 does not belong to the Forequarter family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>Produto não permitido porque não pertence à Família %1!</source>
        <translation>Product not allowed because it does not belong to Family %1!</translation>
    </message>
    <message>
        <source>Esta etiqueta ja foi expedida no sistema!!</source>
        <translation>This label has already been shipped in the system!!</translation>
    </message>
    <message>
        <source>Balança desconectada. Aguardando reconexão...</source>
        <translation>Scale disconnected. Waiting to reconnect...</translation>
    </message>
    <message>
        <source>Balança reconectada.</source>
        <translation>Scale reconnected.</translation>
    </message>
    <message>
        <source>A balança não respondeu com um peso válido. Pesagem não gravada.</source>
        <translation>The scale did not answer with a valid weight. Weighing not recorded.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida ao estornar.
Conexão restabelecida: o estorno FOI realizado.</source>
        <translation>Database connection lost while reversing.
Connection restored: the reversal WAS made.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida ao estornar.
Conexão restabelecida: o estorno NÃO foi realizado. Estorne novamente.</source>
        <translation>Database connection lost while reversing.
Connection restored: the reversal was NOT made. Reverse again.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados perdida ao estornar: não foi possível saber se o estorno foi realizado. Confira a grade antes de estornar novamente.</source>
        <translation>Database connection lost while reversing: it could not be told whether the reversal was made. Check the grid before reversing again.</translation>
    </message>
    <message>
        <source>Deseja estornar a ultima pesagem?</source>
        <translation>Reverse the last weighing?</translation>
    </message>
    <message>
        <source>Esta etiqueta está na gancheira %1. Serão estornadas todas as etiquetas desta gancheira.</source>
        <translation>This label is on hook rail %1. Every label of this hook rail will be reversed.</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>O estorno não foi realizado.</source>
        <translation>The reversal was not made.</translation>
    </message>
    <message>
        <source>Conexão restabelecida: estorne novamente.</source>
        <translation>Connection restored: reverse again.</translation>
    </message>
    <message>
        <source>Estorno realizado com sucesso!</source>
        <translation>Reversal made successfully!</translation>
    </message>
    <message>
        <source>Etiqueta de Gancheira não encontrada nessa Pesagem !</source>
        <translation>Hook Rail Label not found in this Weighing !</translation>
    </message>
    <message>
        <source>Etiqueta Reprocesso</source>
        <translation>Reprocessing Label</translation>
    </message>
    <message>
        <source>Terminal: %1. É necessário configurar %2 em Parâmetros de Produção!!</source>
        <translation>Station: %1. %2 must be set in Production Parameters!!</translation>
    </message>
    <message>
        <source>a porta da Balança</source>
        <translation>the Scale port</translation>
    </message>
    <message>
        <source>o IP da Balança</source>
        <translation>the Scale IP</translation>
    </message>
    <message>
        <source>a porta do Leitor</source>
        <translation>the Reader port</translation>
    </message>
    <message>
        <source>O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!</source>
        <translation>Product %1 is not registered as Raw Material on Production Order %2! Check!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!</source>
        <translation>This Product is not registered as Raw Material on Production Order %1! Check!</translation>
    </message>
    <message>
        <source>Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem de Produção!</source>
        <translation>This Product does not belong to Family %1 or is not the product selected on the Production Order!</translation>
    </message>
    <message>
        <source>Aguardando Pesagem</source>
        <translation>Waiting for Weighing</translation>
    </message>
    <message>
        <source>Este Lote não pertence à Família %1!</source>
        <translation>This Lot does not belong to Family %1!</translation>
    </message>
    <message>
        <source>Está iniciado a leitura de Etiquetas da Rastreabilidade!
Termine esse processo para poder alterar a gancheira!</source>
        <translation>Reading of Traceability Labels has started!
Finish it before changing the hook rail!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!</source>
        <translation>The Hook Rail tare was fixed in the parameters at the current value for the given product!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual!</source>
        <translation>The Hook Rail tare was fixed in the parameters at the current value!</translation>
    </message>
    <message>
        <source>A tara da Carretilha foi fixada nos parâmetros com o valor atual!</source>
        <translation>The Trolley tare was fixed in the parameters at the current value!</translation>
    </message>
    <message>
        <source>É Necessário informar o produto!</source>
        <translation>The product must be given!</translation>
    </message>
    <message>
        <source>Produto não possui tara balancim cadastrada!</source>
        <translation>The product has no spreader tare registered!</translation>
    </message>
    <message>
        <source>Produto não permitido!
O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este produto não foi recepcionado!</source>
        <translation>Product not allowed!
Raw material lot %1 of Production Order %2 is tied to receipt [%3] and this product was not received!</translation>
    </message>
    <message>
        <source>Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!</source>
        <translation>Slaughter Date read(%1) differs from the Raw Material given on the Production Order!</translation>
    </message>
    <message>
        <source>Lotes</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Products</translation>
    </message>
</context>
<context>
    <name>kavro::PesagemDesossaDetalheEstorno</name>
    <message>
        <source>Forma de Entrada</source>
        <translation>Entry Mode</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Label Details</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancel</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Configurar</source>
        <translation>&lt;F8&gt; Settings</translation>
    </message>
    <message>
        <source>A Etiqueta lida pertence à Gancheira %1.</source>
        <translation>The Label read belongs to Hook Rail %1.</translation>
    </message>
    <message>
        <source>Para estornar informe a etiqueta da Gancheira!</source>
        <translation>To reverse, give the Hook Rail label!</translation>
    </message>
    <message>
        <source>Etiqueta não Encontrada !</source>
        <translation>Label not Found !</translation>
    </message>
    <message>
        <source>Informe o Número da Etiqueta....</source>
        <translation>Enter the Label Number....</translation>
    </message>
</context>
<context>
    <name>kavro::PesagemDesossaImpressao</name>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Não há nada a ser impresso!!!</source>
        <translation>There is nothing to print!!!</translation>
    </message>
    <message>
        <source>Resumo de Pesagem para Desossa - Analítico</source>
        <translation>Deboning Weighing Summary - Detailed</translation>
    </message>
    <message>
        <source>Resumo de Pesagem para Desossa - Sintético</source>
        <translation>Deboning Weighing Summary - Totals</translation>
    </message>
</context>
<context>
    <name>kavro::PesagemDesossaLista</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Nenhum &quot;Local de Produção&quot; cadastrado para o usuário %1.</source>
        <translation>No &quot;Production Site&quot; registered for user %1.</translation>
    </message>
    <message>
        <source> Informe o Local de Produção nos Parâmetros para continuar !</source>
        <translation> Set the Production Site in the Parameters to continue !</translation>
    </message>
    <message>
        <source>Data ordem não pode ser maior que a atual !</source>
        <translation>The order date cannot be later than today !</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>Operation not allowed! This Production Order was not started by Production Control. </translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Ordem Já Encerrada ou Finalizada Automaticamente!</source>
        <translation>Order Already Closed or Finished Automatically!</translation>
    </message>
    <message>
        <source>Atenção!A OP %1 pode ter sido alterada por outro programa e não está com a situação correta! Para prosseguir é necessário atualizar a tela.</source>
        <translation>Attention!Production Order %1 may have been changed by another program and its status is not right! Refresh the screen to go on.</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Deseja desativar a Entrada da Produção da O.P. %1 ? </source>
        <translation>Switch off the Production Entry of Production Order %1 ? </translation>
    </message>
    <message>
        <source>Atenção! A O. P. %1 não esta iniciada. Por favor, verifique!</source>
        <translation>Attention! Production Order %1 has not started. Please check!</translation>
    </message>
</context>
<context>
    <name>kavro::PesagemDesossaRetorno</name>
    <message>
        <source>F1-&amp;Abrir Pesagem</source>
        <translation>F1-&amp;Open Weighing</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Produto não Localizado!</source>
        <translation>Product not Found!</translation>
    </message>
    <message>
        <source>Etiqueta inválida, ou não Efetuada a Entrada na Desossa!</source>
        <translation>Invalid label, or no Deboning Entry made!</translation>
    </message>
    <message>
        <source>Não foi encontrada a Ordem de Produção para a Etiqueta Lida!</source>
        <translation>No Production Order was found for the Label Read!</translation>
    </message>
    <message>
        <source>Atenção! 
A Ordem de Produção %1 Linha: %2 Data: %3
 , não esta ativa no Controle de Produção!</source>
        <translation>Attention! 
Production Order %1 Line: %2 Date: %3
 , is not active in Production Control!</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the Generic Weighing Routine. Error:</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>The weighing must be opened! </translation>
    </message>
    <message>
        <source>Valor Tara (%1) não pode ser menor que zero!</source>
        <translation>The Tare Value (%1) cannot be less than zero!</translation>
    </message>
    <message>
        <source>É necessário informar o Código de Barras!</source>
        <translation>The Barcode must be given!</translation>
    </message>
    <message>
        <source>É necessário informar o Código do Produto!</source>
        <translation>The Product Code must be given!</translation>
    </message>
    <message>
        <source>Peso Zerado(0)!
Peso Inválido!!</source>
        <translation>Zero Weight(0)!
Invalid Weight!!</translation>
    </message>
    <message>
        <source>Atenção! O Peso da Etiqueta Lida: %1 é Menor que o Peso de Retorno: %2 ! </source>
        <translation>Attention! The Weight of the Label Read: %1 is Less than the Return Weight: %2 ! </translation>
    </message>
    <message>
        <source>Etiqueta : %1. Peso Liquido: %2, Gravada com Sucesso</source>
        <translation>Label : %1. Net Weight: %2, Recorded Successfully</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe(m) pesagem(s) para esta operação.</source>
        <translation>ATTENTION! There are no weighings for this operation.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>User not allowed to print a second copy of a label! Check the permissions in the employee register!</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !</source>
        <translation>Label Number does not exist or was not read in the Slaughter Check !</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta não informada!</source>
        <translation>Operation not allowed! No label given!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Etiqueta já foi baixada no estoque!</source>
        <translation>Operation not allowed! This Label was already written off the stock!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!</source>
        <translation>Operation not allowed! This Label was Cancelled or Used in a Deboning Entry!</translation>
    </message>
    <message>
        <source>Estorno realizado com sucesso!</source>
        <translation>Reversal made successfully!</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar Pesagem</source>
        <translation>F1-&amp;Close Weighing</translation>
    </message>
</context>
<context>
    <name>kavro::ResumoLeituraEtiquetas</name>
    <message>
        <source>Foram lidas %1 etiquetas. Porém foi informado %2 peças na gancheira!
Cancele a operação ou complete a leitura!</source>
        <translation>%1 labels were read. But %2 pieces were given for the hook rail!
Cancel the operation or complete the reading!</translation>
    </message>
    <message>
        <source>Você deve confirmar no botão &quot;OK&quot; ou cancelar o processo no botão &quot;Cancela&quot; para sair desse tela!</source>
        <translation>Confirm with the &quot;OK&quot; button or cancel the process with the &quot;Cancel&quot; button to leave this screen!</translation>
    </message>
</context>
</TS>
